// The window gallery: a program that opens every window of the program on a small sample
// competition and writes one picture of each into a folder, named after the window's form class
// ("ProgressForm.png", a variant as "CompetitionForm-finished.png"). Each area of the program
// adds its windows in a source file of its own (GalleryShell.cpp, ...) through one Registration;
// the gallery's main function needs no change.
#pragma once

#include <CDatabase.h>

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Gallery {

// What a window of the gallery may use: the sample competition ("Alpine Open 2026" with four
// pilots), open, and the application folder the program's values point to (modMain is set up as
// start-up sets it, with the build's plug-ins, without the main window).
struct Sample {
    VXDatabase::CDatabase& database;
    QString competitionPath;
};

// Makes the window, filled and ready to be pictured; the gallery shows it, lets it settle and
// grabs it. A window shown modally in the program is made and pictured here without exec.
using WindowMaker = std::function<std::unique_ptr<QWidget>(Sample& sample)>;

// Makes several windows at once, each with the end of its picture's name: the pages of the
// shipped reports, whose number only the run knows. A picture is named "<name>-<end>".
using NamedWindow = std::pair<QString, std::unique_ptr<QWidget>>;
using PicturesMaker = std::function<std::vector<NamedWindow>(Sample& sample)>;

// Adds one picture to the gallery, at static initialisation. The picture's name is the file
// name without ".png".
class Registration {
public:
    Registration(const QString& pictureName, WindowMaker maker);
    Registration(const QString& pictureName, PicturesMaker maker);
};

} // namespace Gallery
