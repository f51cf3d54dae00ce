#pragma once

#include "platform/sheet/Area.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtGui/QPageSize>

#include <array>
#include <functional>

class QPainter;
class QPrinter;

namespace platform::sheet {
class View;
}

namespace platform::sheet::grid {

/** How a sheet prints: title, scale or fit to pages, print area, header and footer. */
struct PrintSettings
{
    /** The print job's name. */
    QString title;
    int scale = 100;
    bool fitToPages = false;
    int pagesAcross = 1;
    int pagesDown = 1;
    /** The cells to print; none means the used cells of the sheet. */
    bool hasPrintArea = false;
    Area printArea;
    /**
     * Header and footer texts with codes: &L, &C, &R start the left, centre and right parts (left when none),
     * &B switches bold, &D is the date, &T the time, && an ampersand.
     */
    QString header;
    QString footer;
    bool gridLines = false;
    /** The paper the sheet prints on; the printer's own when invalid. */
    QPageSize paper;
};

/** Lays a view's current sheet out on pages and paints them, with the header and footer of the settings. */
class GridPrinter
{
public:
    GridPrinter(const View& view, const PrintSettings& settings);

    /** Prints every page on printer; false when the printer cannot be painted on. */
    bool print(QPrinter& printer) const;
    /** Number of pages the sheet needs on printer. */
    int pageCount(QPrinter& printer) const;
    /** The clock that &D and &T show; the system clock when none. */
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    /** One header or footer part: its text with codes replaced and whether it is bold. */
    struct Part
    {
        QString text;
        bool bold = false;
    };
    /** The left, centre and right parts of a header or footer text. */
    static std::array<Part, 3> parseHeader(const QString& codes, const QDateTime& now);

private:
    struct Layout;
    Layout layout(QPrinter& printer) const;
    void paintHeader(QPainter& painter, const QString& codes, const QRectF& band, bool top) const;

    const View& m_view;
    PrintSettings m_settings;
    std::function<QDateTime()> m_clock;
};

} // namespace platform::sheet::grid
