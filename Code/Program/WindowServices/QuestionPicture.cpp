// The question picture (see QuestionPicture.h).
#include "QuestionPicture.h"

#include <QLabel>
#include <QStyle>

QLabel* NewQuestionPicture(QWidget* parent)
{
    auto* picture = new QLabel(parent);
    picture->setObjectName(QStringLiteral("imgQuestion"));
    // The label belongs to the parent and shows the style's own question icon at 32 by 32 pixels.
    picture->setPixmap(picture->style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    // Top alignment keeps the icon level with the first line of the text beside it.
    picture->setAlignment(Qt::AlignTop);
    return picture;
}
