#pragma once

class QGridLayout;
class QLabel;
class QWidget;

namespace WXN8_Review {

/** The heading label of a page: bold and larger, wrapping. */
QLabel* pageHeading(QWidget* page);
/** A page's picture slot, showing the named picture. */
QLabel* pagePicture(QWidget* page, const char* objectName, const char* picture);
/** The page's grid: pictures in the first column, the heading beside them, the body below stretching. */
QGridLayout* pageGrid(QWidget* page);

} // namespace WXN8_Review
