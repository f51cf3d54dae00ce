#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>

namespace common {

/**
 * A growable text buffer. Its capacity grows in steps of 2048 characters; past the limits of 32-bit lengths (or of
 * the 16-bit step count when the whole buffer is replaced) a call raises overflow (6) and changes nothing.
 */
class StringBuilder : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Buffer READ Buffer WRITE setBuffer)
public:
    static constexpr qint32 Step = 2048;

    Q_INVOKABLE explicit StringBuilder(QObject* parent = nullptr);

    /** Appends Text and a carriage return and line feed. */
    Q_INVOKABLE void OutputLine(const QString& Text);
    Q_INVOKABLE void Output(const QString& Text);
    void setBuffer(const QString& Text);
    QString Buffer() const { return m_text; }
    /** Empties the buffer; the finished flag keeps its value. */
    Q_INVOKABLE void Clear();
    Q_INVOKABLE void Finish() { m_finished = true; }
    Q_INVOKABLE bool CanContinue() const { return !m_finished; }

    qint32 capacity() const { return m_capacity; }

private:
    QString m_text;
    qint32 m_capacity = Step;
    bool m_finished = false;
};

} // namespace common
