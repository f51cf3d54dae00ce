#pragma once

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace platform::wordproc {
class WordDocument;
} // namespace platform::wordproc

namespace WXN8_PlanData {

class IParentChild;

/**
 * The style names a plan document uses, read once from its template: a template with the bookmark
 * "WxnLoc_Section" names, by the style of each bookmark "WxnLoc_" + name (spaces as "_"), the style to use for
 * each standard name. Without such a template every name stands for itself.
 */
class WordDocStyleMap
{
public:
    /** The standard names; the markup form adds the six appendix table styles. */
    explicit WordDocStyleMap(bool appendixTableStyles);

    void setTemplate(const std::shared_ptr<const platform::wordproc::WordDocument>& document);
    /** The style the key stands for in this document, letter case ignored; the key itself when none. */
    QString translate(const QString& key);
    QStringList names() const { return m_names; }

private:
    QStringList m_names;
    std::shared_ptr<const platform::wordproc::WordDocument> m_template;
    std::optional<QHash<QString, QString>> m_map;
};

/**
 * Reads the table style element of a publish run (`execute` receives "TableFontSize", "AppdxFontSize" and
 * "DefaultTableStyle") or relationship rows, each placed through the object's own SetRelationship.
 */
void DeserializeDocumentRelationships(const QVariant& SerialData,
                                      IParentChild& relationships,
                                      const std::function<void(const QString&, const QVariant&)>& execute,
                                      WordDocStyleMap& styles);

} // namespace WXN8_PlanData
