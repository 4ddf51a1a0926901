// Build-time tool: makes an empty catalogue file from the template through the data store.
// Usage: VXMakeCatalog <output> <templates folder>
#include <CDatabase.h>

#include <Automation/Error.h>

#include <QString>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: VXMakeCatalog <output> <templates folder>\n");
        return 2;
    }
    try {
        VXDatabase::CDatabase catalog;
        catalog.Create(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]), VXDatabase::enumFileCatalog);
        return 0;
    } catch (const Automation::Error& error) {
        std::fprintf(stderr, "VXMakeCatalog: %s\n", qPrintable(error.Description()));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "VXMakeCatalog: %s\n", error.what());
    }
    return 1;
}
