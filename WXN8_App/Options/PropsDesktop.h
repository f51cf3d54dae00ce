#pragma once

#include <QtWidgets/QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace WXN8_App::Options {

class FontPage;

/**
 * The program options of the user (not of the plan): automatic backup and its interval, the instructions pane's
 * font, and emptying the recent-files list. Kept as per-user settings directly under the product key.
 */
class PropsDesktop : public QWidget
{
    Q_OBJECT

public:
    explicit PropsDesktop(QWidget* parent = nullptr);

    bool Dirty() const { return m_dirty; }
    /** Raises DirtyChanged when the value changes. */
    void setDirty(bool dirty);
    /** Loads the settings; the application is reached by member name (Desktop, Template). */
    void Init(QObject* application);
    /** When dirty: writes the settings, sets the main window's autosave and the font of the instructions pane and
     *  the workspace's own pages. */
    void Save();
    bool applySetting(const QString& name, const QString& value);

    /** The whole number the interval's text starts with; the box refuses a negative one. */
    static qint16 intervalValue(const QString& text);

signals:
    void DirtyChanged();

private:
    void autoSaveClicked();
    void intervalEdited(const QString& text);
    void validateInterval();
    void tellNegativeInterval();
    qint16 savedInterval() const;
    void clearMRU();

    QObject* m_application = nullptr;
    bool m_dirty = false;
    QTabWidget* m_tabs = nullptr;
    FontPage* m_font = nullptr;
    QCheckBox* m_autoSave = nullptr;
    QLineEdit* m_interval = nullptr;
    // The last interval the box accepted, which a refused one gives way to.
    QString m_acceptedInterval;
    // The message about a refused interval waits for the key or focus change that ended the edit to be over.
    bool m_refusalPending = false;
    QLabel* m_suffix = nullptr;
    QPushButton* m_clearMRU = nullptr;
};

/** The leading decimal number of a text ("12abc" 12, "abc" 0), as the option boxes read it. */
double leadingNumber(const QString& text);

} // namespace WXN8_App::Options
