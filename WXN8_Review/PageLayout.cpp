/*
 * Creates the parts that review pages share: heading, picture and grid. The page becomes the
 * parent of what is created, so Qt deletes it with the page, but callers place the labels in the
 * grid themselves. Call pageGrid once for a page, as a widget holds one layout.
 */
#include "WXN8_Review/PageLayout.h"

#include "WXN8_Review/ReviewLibrary.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>

namespace WXN8_Review {

QLabel* pageHeading(QWidget* page)
{
    auto* label = new QLabel(page);
    label->setObjectName(QStringLiteral("lblTitle"));
    QFont font = label->font();
    font.setBold(true);
    // A 10 point font becomes 12.5; the floating-point calls keep the fraction.
    font.setPointSizeF(font.pointSizeF() * 1.25);
    label->setFont(font);
    label->setWordWrap(true);
    // Characters such as "<" in a title are shown literally.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

QLabel* pagePicture(QWidget* page, const char* objectName, const char* name)
{
    auto* label = new QLabel(page);
    label->setObjectName(QLatin1StringView(objectName));
    label->setPixmap(picture(QLatin1StringView(name)));
    label->setFixedSize(32, 32);
    return label;
}

QGridLayout* pageGrid(QWidget* page)
{
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);
    return grid;
}

} // namespace WXN8_Review
