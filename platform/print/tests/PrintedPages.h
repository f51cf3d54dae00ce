#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QSize>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryFile>
#include <QtPdf/QPdfDocument>

namespace printtest {

/** The pages of a PDF as a reader shows them: the text of each, and the size of its paper in points. */
struct PrintedPages
{
    explicit PrintedPages(const QByteArray& pdf)
    {
        QTemporaryFile file;
        if (!file.open() || file.write(pdf) != pdf.size() || !file.flush())
            return;
        QPdfDocument document;
        if (document.load(file.fileName()) != QPdfDocument::Error::None)
            return;
        for (int page = 0; page < document.pageCount(); ++page) {
            texts << document.getAllText(page).text().simplified();
            sizes << document.pagePointSize(page).toSize();
        }
    }

    QStringList texts;
    QList<QSize> sizes;
};

} // namespace printtest
