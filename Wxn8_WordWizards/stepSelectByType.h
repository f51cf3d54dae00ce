#pragma once

#include <QtWidgets/QWidget>

class QCheckBox;

namespace Wxn8_WordWizards {

/** The kinds of item to refresh: tables, charts and topics, all chosen at first. */
class stepSelectByType : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(qint32 TypesSelected READ TypesSelected WRITE setTypesSelected)

public:
    explicit stepSelectByType(QWidget* parent = nullptr);

    /** The chosen kinds as a bit set: topics 1, tables 2, charts 4. */
    qint32 TypesSelected() const;
    void setTypesSelected(qint32 types);

private:
    QCheckBox* m_checks[3];
};

} // namespace Wxn8_WordWizards
