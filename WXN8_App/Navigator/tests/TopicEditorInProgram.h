#pragma once

// The topic editor of a program in this process: its host in the workspace, the editor and where the keyboard types
// into it.
#include "ProgramInProcess.h"

#include "WXN8_App/PageView/TopicWrap.h"
#include "WXN8_EditText/EditText.h"
#include "platform/htmledit/WebEditSurface.h"

namespace programtest {

inline WXN8_App::PageView::TopicWrap* topicHost(const ProgramInProcess& program)
{
    return qobject_cast<WXN8_App::PageView::TopicWrap*>(program.window()->PageView()->GetWorkspace()->GetTopicEditor());
}

inline WXN8_EditText::EditText* topicEditor(const ProgramInProcess& program)
{
    return topicHost(program)->TopicEditor();
}

/** Where the keyboard types into the topic editor. */
inline QWidget* topicKeys(const ProgramInProcess& program)
{
    auto* surface = qobject_cast<platform::htmledit::WebEditSurface*>(topicEditor(program)->surface());
    return surface ? surface->editorWidget() : nullptr;
}

} // namespace programtest
