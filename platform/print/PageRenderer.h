#pragma once

class QPainter;

namespace platform::print {

class PageDocument;
struct Page;

/** Paints retained pages. The painter must map one unit to one twip of the page, its top left at the origin. */
class PageRenderer
{
public:
    explicit PageRenderer(const PageDocument& document);
    ~PageRenderer();

    void paint(QPainter& painter, const Page& page) const;

private:
    struct Fonts;
    const PageDocument& m_document;
    Fonts* m_fonts;
};

} // namespace platform::print
