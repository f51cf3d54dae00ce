#pragma once

#include <QtWidgets/QWidget>

class QLabel;
class QListWidget;

namespace WXN8_PlanData {
class PlanData;
}

namespace WXN8_Review {

/** The review's closing page: the plan's topics that are still blank, or a word that none is. */
class UnModified : public QWidget
{
    Q_OBJECT

public:
    explicit UnModified(QWidget* parent = nullptr);
    ~UnModified() override;

    /** Lists the blank topics of the whole outline; errors of the outline or a topic reach the caller. */
    void Init(WXN8_PlanData::PlanData& Plandata);

    /** Whether a topic's stored text holds nothing once its tags and white space are gone. */
    static bool isBlank(const QString& text);

private:
    QLabel* m_lblTitle;
    QListWidget* m_lstItems;
    QLabel* m_lblSuccess;
    QLabel* m_lblWarning;
    QLabel* m_pictureSuccess;
    QLabel* m_pictureFailure;
};

} // namespace WXN8_Review
