#pragma once

#include <QtCore/QObject>
#include <QtCore/QRect>
#include <QtCore/QString>

class QWidget;

namespace WXN8_App {

/**
 * The remembered position, size and maximised state of a viewer window, kept per user under a name N as the
 * values N.Left, N.Top, N.Width, N.Height (twips) and N.Maximized of the product key.
 */
class WindowPlacement : public QObject
{
    Q_OBJECT
public:
    /** Follows the window's moves, resizes and state changes from now on. */
    void follow(QWidget* window);
    /** Stores the name; with a name, moves and sizes the window from the remembered values (its current
     *  geometry as defaults) and maximises it when N.Maximized is true. A value that is not a number keeps the
     *  default. */
    void restore(QWidget* window, const QString& name);
    /** Follows a move, resize or state change: the normal geometry while normal, the state unless minimised. */
    void track(const QWidget* window);
    /** Writes the last normal geometry and state under the name; nothing without a name. */
    void save() const;

    QString name() const { return m_name; }
    QRect normalGeometry() const { return m_normal; }
    bool maximized() const { return m_maximized; }

    static constexpr int kTwipsPerPixel = 15;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_name;
    QRect m_normal;
    bool m_maximized = false;
};

} // namespace WXN8_App
