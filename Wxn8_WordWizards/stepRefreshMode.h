#pragma once

#include <QtWidgets/QWidget>

class QLabel;
class QRadioButton;

namespace Wxn8_WordWizards {

/** The choice of what to refresh: the current item, all items of chosen kinds, or items picked from a list. */
class stepRefreshMode : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString ItemTitle READ ItemTitle WRITE setItemTitle)
    Q_PROPERTY(int ItemType READ ItemType WRITE setItemType)
    Q_PROPERTY(int RefreshMode READ RefreshMode WRITE setRefreshMode)

public:
    explicit stepRefreshMode(QWidget* parent = nullptr);

    QString ItemTitle() const;
    void setItemTitle(const QString& title);
    int ItemType() const { return m_itemType; }
    /** Shows the kind's picture; without a current item (0) only the other two choices remain. */
    void setItemType(int type);
    /** 1, 2 or 3 for the chosen option, 0 for none. */
    int RefreshMode() const;
    /** Chooses option 1, 2 or 3; any other value changes nothing. */
    void setRefreshMode(int mode);

private:
    QRadioButton* m_options[3];
    QLabel* m_lblTitle;
    QLabel* m_imgSelected;
    int m_itemType = 0;
};

} // namespace Wxn8_WordWizards
