// Whether two paths name the same file, as Linux tells files apart: the same device and inode,
// so a relative path, a link or a path through another folder to one file are one file, while
// two names in other letter case are two files. Where a file's identity cannot be read, the
// canonical paths (absolute, links resolved) are compared exactly.
#pragma once

#include <QString>

bool IsSameFile(const QString& a, const QString& b);
