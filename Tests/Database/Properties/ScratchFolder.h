// A scratch folder of files made from the template, with the exchange fixture's ways of writing and
// reading them, for a test that makes a folder of its own for each case of its table. Its files are
// checked on the way out, as a fixture's are.
#pragma once

#include "../Exchange/ExchangeFixture.h"

class ScratchFolder : public ExchangeFixture {
public:
    using ExchangeFixture::FilePath;
    using ExchangeFixture::NewFile;
    using ExchangeFixture::Value;
    using ExchangeFixture::WriteFile;
    void TestBody() override {}
};
