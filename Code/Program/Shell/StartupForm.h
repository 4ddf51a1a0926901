// The splash window shown while the program starts: a picture only, drawn here so that it needs
// no image file and shows the program's version.
#pragma once

#include <QWidget>

class StartupForm : public QWidget {
    Q_OBJECT
public:
    explicit StartupForm(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
