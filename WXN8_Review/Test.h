#pragma once

#include "platform/xml/XmlNode.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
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

/**
 * One check of the plan: evaluates the review's expression in the plan's workbook and shows the success or the
 * warning picture, heading and text. The page is about the first of the review's plan items that qualifies and is
 * ready.
 */
class Test : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString Title READ Title WRITE setTitle)
    Q_PROPERTY(QString ID READ ID WRITE setID)
    Q_PROPERTY(QStringList IDs READ IDs WRITE setIDs)

public:
    explicit Test(QWidget* parent = nullptr);
    ~Test() override;

    std::shared_ptr<WXN8_Document::Document> Document() const { return m_document; }
    void setDocument(std::shared_ptr<WXN8_Document::Document> document) { m_document = std::move(document); }
    QString Title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }
    QString ID() const { return m_id; }
    void setID(const QString& id) { m_id = id; }
    QStringList IDs() const { return m_ids; }
    void setIDs(const QStringList& ids) { m_ids = ids; }
    Q_INVOKABLE void Init(const QString& LocaleID, const QString& Helpfile);
    platform::xml::XmlNode ReviewXML() const { return m_review; }
    /** Keeps the review and works out IDs, ID and Title; raises for a review without title. */
    void setReviewXML(const platform::xml::XmlNode& review);
    /** Evaluates the test and fills the page; a failing step leaves its part as it was. */
    Q_INVOKABLE void RunTest();

    /** Whether the last run succeeded. */
    bool succeeded() const { return m_succeeded; }
    WXN8_HTMLViewer::HTMLViewer* viewer() const { return m_viewer; }

private:
    void runAction(const platform::xml::XmlNode& action, platform::xml::XmlNode& result);
    QString placeholderValue(const QString& name) const;

    QLabel* m_lblTitle;
    QLabel* m_pictureSuccess;
    QLabel* m_pictureFailure;
    WXN8_HTMLViewer::HTMLViewer* m_viewer;
    std::shared_ptr<WXN8_Document::Document> m_document;
    platform::xml::XmlNode m_review;
    QString m_title;
    QString m_id;
    QStringList m_ids;
    bool m_succeeded = false;
};

} // namespace WXN8_Review
