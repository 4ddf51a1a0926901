// The position control keeps its settings (the datum and zone it takes as defaults on a save)
// and reads its texts in the folder of the control library, which is the application folder
// of the build: for the whole run the control library gets a folder of this program's own,
// with the language file, so that no form saved here changes the build's settings.
#include <ControlLibrary.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

class ControlFolder : public ::testing::Environment {
public:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_TRUE(QFile::copy(QStringLiteral(VX_APP_DIR "/VXLang.eng"), m_folder.filePath(QStringLiteral("VXLang.eng"))));
        VXControls::SetLibraryFolder(m_folder.path());
    }
    void TearDown() override { VXControls::SetLibraryFolder(QString()); }

private:
    QTemporaryDir m_folder;
};

[[maybe_unused]] ::testing::Environment* const kControlFolder = ::testing::AddGlobalTestEnvironment(new ControlFolder);

} // namespace
