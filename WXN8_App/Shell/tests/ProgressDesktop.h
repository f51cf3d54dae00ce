/*
 * Test doubles that let a test hand code a desktop, have it drive the progress display, then
 * compare the ordered text log and running flag afterwards.
 */
#pragma once

#include "WXN8_App/Actions/IProgress.h"
#include "WXN8_App/Shell/IDesktop.h"

#include <QtCore/QStringList>

namespace shelltest {

/** The main window's progress display as a record of what it was told. */
class RecordedProgress : public WXN8_App::Actions::IProgress
{
public:
    bool InProgress() const override { return running; }
    void setStatus(const QString& status) override { calls << QStringLiteral("status ") + status; }
    // The value is logged unclamped, so 40 gives "percent 40" and -1 gives "percent -1".
    void setPercentFinished(qint16 percent) override { calls << QStringLiteral("percent %1").arg(percent); }
    void Start() override
    {
        running = true;
        calls << QStringLiteral("start");
    }
    void Finish() override
    {
        running = false;
        calls << QStringLiteral("finish");
    }

    // Changed only by Start and Finish here; status and percent calls are logged whether or not it
    // is set.
    bool running = false;
    // One entry per call in arrival order, repeats included; InProgress leaves no entry.
    QStringList calls;
};

/** A main window with nothing but its progress display. */
class ProgressDesktop : public WXN8_App::IDesktop
{
public:
    explicit ProgressDesktop(RecordedProgress& progress) : m_progress(progress) {}
    WXN8_App::PageView::PageView* PageView() const override { return nullptr; }
    QObject* CDialog() const override { return nullptr; }
    WXN8_App::Actions::IComponent* ActiveComponent() const override { return nullptr; }
    void Init(WXN8_App::Application*) override {}
    void AutoSave(qint16) override {}
    // The one accessor that returns a real object; the other pointer getters return null.
    WXN8_App::Actions::IProgress* ProgressBar() const override { return &m_progress; }
    void Restore() override {}
    void Show() override {}
    WXN8_App::INavigator* Navigator() const override { return nullptr; }
    WXN8_App::PageView::Instructions* Instructions() const override { return nullptr; }
    WXN8_App::IMenuBar* MenuBar() const override { return nullptr; }
    WId hwnd() const override { return 0; }
    void ShowPlan() override {}

private:
    // Held by reference, not owned, so the recorder must outlive this desktop.
    RecordedProgress& m_progress;
};

} // namespace shelltest
