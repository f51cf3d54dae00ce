#pragma once

#include "platform/xml/XmlNode.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <optional>

namespace platform::present {
struct Presentation;
struct Slide;
} // namespace platform::present

namespace platform::wordproc {
struct Table;
}

namespace Wxn8_PowerPoint {

/**
 * Turns publish XML into a presentation file: a title slide from the plan header, then a slide for each topic and
 * table (title and body text) and a titled picture slide for each chart, organisation chart and pyramid. The
 * presentation is written by the program itself; nothing outside is started.
 */
class PowerPointExport : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString TempPath READ TempPath WRITE setTempPath)
    Q_PROPERTY(QString TemplateName READ TemplateName WRITE setTemplateName)

public:
    Q_INVOKABLE explicit PowerPointExport(QObject* parent = nullptr);
    ~PowerPointExport() override;

    /** From a DOM document or element; True once the presentation file is written. */
    Q_INVOKABLE bool Export(const QString& ExportFileName, const QVariant& PublishXMLObject);
    /** From publish XML text; False when it does not parse. */
    Q_INVOKABLE bool Export2(const QString& ExportFileName, const QString& PublishXML);
    /** From a publish XML file; False when it cannot be loaded. */
    Q_INVOKABLE bool Export3(const QString& ExportFileName, const QString& PublishXMLSource);
    /** Recomputes the body font tag from the publish XML's "body" style. */
    Q_INVOKABLE void InitBodyFontTag();
    QString TempPath();
    void setTempPath(const QString& path) { m_tempPath = path; }
    QString TemplateName() const { return m_templateName; }
    void setTemplateName(const QString& name) { m_templateName = name; }

    /** The HTML font size (1 to 7) for a size in whole points; none for zero and below. */
    static std::optional<int> HtmlFontSize(int points);
    QString bodyFontTag() const { return m_bodyFontTag; }
    /** The message of the last failed write; empty after a good one. */
    QString lastError() const { return m_lastError; }

signals:
    void ProgressBarChange(qint16 PercentValue, const QString& Description);

private:
    void AddTitleSlide(platform::present::Presentation& presentation, const QString& title);
    void AddItemSlide(platform::present::Presentation& presentation, const platform::xml::XmlNode& item);
    /** A table's slide, continued on further slides by its columns while they need type too small to read (the
     *  rows' labels again on each) and by its rows while they need more room than the slide's body has (the
     *  column heads again on each). */
    void AddTableSlides(platform::present::Presentation& presentation, const platform::present::Slide& slide);
    /** The slides of one part of a table's columns, its rows going on while they need more room than a slide has;
     *  `first` is cleared once the slide's pictures have been shown. */
    void AddRowSlides(platform::present::Presentation& presentation,
                      const platform::present::Slide& slide,
                      const platform::wordproc::Table& table,
                      bool& first);
    /** Gives the presentation the theme of the design template `TemplateName`; a template that cannot be read is
     * left out. */
    void ApplyTemplate(platform::present::Presentation& presentation) const;
    /** The body HTML as the slide text is read from it, with the body font applied. */
    QString ItemHtml(const platform::xml::XmlNode& item) const;

    platform::xml::XmlNode m_root;
    QString m_tempPath;
    QString m_templateName;
    QString m_bodyFontTag;
    QString m_lastError;
};

} // namespace Wxn8_PowerPoint
