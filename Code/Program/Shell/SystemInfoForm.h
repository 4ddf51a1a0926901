// The program's own system information window, which the about box's System Info opens: Linux
// keeps no registered system-information program to start. It lists the facts a director passes
// on with a fault report: the operating system, the machine, the Qt libraries and the program.
#pragma once

#include <QDialog>
#include <QString>

class SystemInfoForm : public QDialog {
    Q_OBJECT
public:
    explicit SystemInfoForm(QWidget* parent = nullptr);

    // The listed facts, one "label: value" a line.
    static QString SystemFacts();
};
