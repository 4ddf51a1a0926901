// The picture beside the program's own questions (the overwrite and the optional question): the
// desktop style's question icon in a label named "imgQuestion", which the form texts leave alone.
#pragma once

class QLabel;
class QWidget;

QLabel* NewQuestionPicture(QWidget* parent);
