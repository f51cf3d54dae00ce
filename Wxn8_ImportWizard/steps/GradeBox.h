#pragma once

#include "Wxn8_ImportWizard/UserSet.h"

#include <QtWidgets/QWidget>

#include <array>
#include <memory>

class QLabel;
class QLineEdit;
class QScrollBar;

namespace Wxn8_ImportWizard {

/**
 * Four growth rates in whole percent (0 to 999), each a text box, a scroll bar whose top is 999% and a caption,
 * kept in the store as decimal text under DEGrowthSales .. DEGrowthPersonnel. Set the captions, hide the rows that
 * do not apply, set UserSet, then Init.
 */
class GradeBox : public QWidget
{
    Q_OBJECT
public:
    explicit GradeBox(QWidget* parent = nullptr);

    void setUserSet(const std::shared_ptr<UserSet>& store) { m_store = store; }
    QLabel* Instruction() const { return m_instruction; }
    QLabel* Footer() const { return m_footer; }
    QLabel* GrowthSales() const { return m_rows[0].caption; }
    QLabel* GrowthCogs() const { return m_rows[1].caption; }
    QLabel* GrowthExpenses() const { return m_rows[2].caption; }
    QLabel* GrowthPersonnel() const { return m_rows[3].caption; }
    /** Stores "0" under each key that holds nothing and puts the stored rates up; a stored rate that is no whole
     * number from 0 to 999 raises. */
    void Init();

    QLineEdit* rateBox(int row) const { return m_rows[row].box; }
    QScrollBar* scrollBar(int row) const { return m_rows[row].bar; }

    /** The rate a typed entry gives: "%" signs dropped, 0 for more than three characters, no number or below
     * zero, 999 at most, else 999 less the scroll position it rounds to (halves to the even position). */
    static int rateOf(const QString& entry, const QLocale& locale);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row
    {
        QLineEdit* box = nullptr;
        QScrollBar* bar = nullptr;
        QLabel* caption = nullptr;
        UserSetEnum key = Useless;
    };
    void refresh(int row);
    void takeEntry(int row);
    void layOut();

    std::shared_ptr<UserSet> m_store;
    QLabel* m_instruction;
    QLabel* m_footer;
    std::array<Row, 4> m_rows;
    bool m_loading = true;
    bool m_editing = false;
};

} // namespace Wxn8_ImportWizard
