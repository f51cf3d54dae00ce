#pragma once

#include "platform/xml/XmlNode.h"

#include <QtCore/QString>
#include <QtWidgets/QWidget>

#include <memory>

class QLabel;

namespace WXN8_Document {
class Document;
}
namespace WXN8_HTMLViewer {
class HTMLViewer;
}

namespace WXN8_Review {

/** An information page of the review: a title and a text in which "#id#" names a plan item's title. */
class Info : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString Title READ Title)

public:
    explicit Info(QWidget* parent = nullptr);
    ~Info() override;

    void setDocument(std::shared_ptr<WXN8_Document::Document> document) { m_document = std::move(document); }
    QString Title() const { return m_title; }
    /** Fills the page from the review element; raises for a missing title or text or a placeholder it cannot fill. */
    void Init(const platform::xml::XmlNode& ReviewXML);

    WXN8_HTMLViewer::HTMLViewer* viewer() const { return m_viewer; }

private:
    QLabel* m_lblTitle;
    QLabel* m_pictureOther;
    WXN8_HTMLViewer::HTMLViewer* m_viewer;
    std::shared_ptr<WXN8_Document::Document> m_document;
    QString m_title;
};

} // namespace WXN8_Review
