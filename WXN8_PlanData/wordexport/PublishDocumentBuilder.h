#pragma once

#include "platform/wordproc/WordModel.h"
#include "platform/xml/XmlNode.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <memory>
#include <optional>

namespace platform::wordproc {
class WordDocument;
struct Paragraph;
} // namespace platform::wordproc

namespace WXN8_PlanData {

/**
 * Builds a word-processor document from publish XML, fragment by fragment as the export hands them over: the
 * table style, each top-level plan item with its nested items, the headers and footers, the table of contents.
 * Items are placed in the form the document keeps its plan in: bookmarks (item, title and body bookmarks named
 * after the item's key), or, in a document that carries the plan's markup, elements of the plan namespace as the
 * markup collection writes them. Each fragment is a build of its own, and only the document and the table style
 * carry over from one fragment to the next.
 */
class PublishDocumentBuilder : public QObject
{
    Q_OBJECT

public:
    explicit PublishDocumentBuilder(std::shared_ptr<platform::wordproc::WordDocument> document,
                                    QObject* parent = nullptr);
    ~PublishDocumentBuilder() override;

    /** Takes publish XML as text or element; 0, or `dxmlBadArgument` when it is neither loadable. */
    Q_INVOKABLE qint32 Deserialize(const QVariant& SerialData);
    /** "cancel" stops a build before its next item. */
    Q_INVOKABLE QVariant Execute(const QString& Action, const QVariant& Args = QVariant());

    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool IsDirty() const { return m_dirty; }
    /** The word-processor table style name that the last `tablestyle` fragment gave. */
    QString tableStyleName() const { return m_tableStyleName; }
    std::shared_ptr<platform::wordproc::WordDocument> document() const { return m_document; }
    /** Whether items are placed as plan markup; decided from the document when the builder is made. */
    bool isMarkupForm() const { return m_markup; }

signals:
    void ProgressBarChange(qint16 PercentComplete, const QString& Description);

private:
    struct Build;

    void BuildDocumentFromPublishXML(const platform::xml::XmlNode& root);
    void placeItem(Build& build, const platform::xml::XmlNode& item);
    void placeTopic(Build& build, const platform::xml::XmlNode& item, const QString& key, int level);
    void placeTable(Build& build, const platform::xml::XmlNode& item, const QString& key, int level);
    void placePicture(
        Build& build, const platform::xml::XmlNode& item, const QString& key, const QString& prefix, int level);
    void placePage(Build& build, const platform::xml::XmlNode& item, const QString& key, const QString& prefix);
    void placeAppendix(Build& build, const QString& key);
    void placeContents(Build& build, const QString& key);
    /** Takes the empty paragraph of a markup template out before the first item goes in. */
    void clearMarkupTemplate();
    /** Records an item element with its title and body; the elements of its parent items grow over it. */
    void markItem(Build& build,
                  const platform::xml::XmlNode& item,
                  const QString& element,
                  const QString& id,
                  int section,
                  int first,
                  int last,
                  int title,
                  int body);
    /** Writes the build's elements, with `plan` and `mainBody` over their section. */
    void writeMarkup(Build& build);
    void setAppendixPages(int firstSection);
    /** The document's style id of the export's table style, or of its appendix variant; empty for none. */
    QString tableStyleId(bool appendix) const;

    // Headers, footers and the table of contents (PublishDocumentHeaders.cpp)
    void ApplyHeadersAndFooters(const platform::xml::XmlNode& header,
                                const platform::xml::XmlNode& appendixHeader,
                                const platform::xml::XmlNode& footer,
                                const platform::xml::XmlNode& appendixFooter);
    void FillSectionHeaderFooterByBookmarks(int section,
                                            const platform::xml::XmlNode& header,
                                            const platform::xml::XmlNode& appendixHeader,
                                            const platform::xml::XmlNode& footer,
                                            const platform::xml::XmlNode& appendixFooter);
    void FillSectionHeaderFooterByMarkup(int section,
                                         const platform::xml::XmlNode& header,
                                         const platform::xml::XmlNode& appendixHeader,
                                         const platform::xml::XmlNode& footer,
                                         const platform::xml::XmlNode& appendixFooter);
    /** 0 for a section left blank, 1 for the body, 2 for the appendix. */
    void FillSectionHeaderFooter(int section,
                                 int kind,
                                 const platform::xml::XmlNode& header,
                                 const platform::xml::XmlNode& appendixHeader,
                                 const platform::xml::XmlNode& footer,
                                 const platform::xml::XmlNode& appendixFooter);
    void RenderHeaderFooterText(const platform::xml::XmlNode& element,
                                platform::wordproc::Paragraph& paragraph,
                                int section);
    static void ReplaceFieldPlaceholders(platform::wordproc::Paragraph& paragraph);
    void InsertTableOfContents();
    QList<platform::wordproc::Paragraph> contentsEntries() const;
    void titleContentsSection(int section);

    std::shared_ptr<platform::wordproc::WordDocument> m_document;
    QString m_tableStyleId;
    QString m_tableStyleName;
    bool m_readOnly = false;
    bool m_dirty = false;
    bool m_cancel = false;
    bool m_markup = false;
    /** The page to go back to after a wide table's landscape section, once more follows. */
    std::optional<platform::wordproc::PageSetup> m_pageAfterWideTable;
};

} // namespace WXN8_PlanData
