#pragma once

#include <QtCore/QString>

namespace WXN8_App::Actions {

/** The contract of a progress display. The defaults do nothing; `Canceled` always reads False. */
class IProgress
{
public:
    virtual ~IProgress() = default;
    virtual bool Canceled() const { return false; }
    virtual void setCanceled(bool canceled) { Q_UNUSED(canceled); }
    virtual bool InProgress() const { return false; }
    virtual void setStatus(const QString& status) { Q_UNUSED(status); }
    /** 0 to 100 of the running task or sub-task. */
    virtual void setPercentFinished(qint16 percent) { Q_UNUSED(percent); }
    virtual void Start() {}
    virtual void Finish() {}
    /** The next percentages fill the next `TaskPercentage` points of the whole, from the value shown now. */
    virtual void StartSubTask(qint16 TaskPercentage) { Q_UNUSED(TaskPercentage); }
    virtual void EndSubTask() {}
    virtual bool InSubTask() const { return false; }
};

} // namespace WXN8_App::Actions
