#pragma once

#include <libxml/tree.h>

#include <QtCore/QString>

#include <vector>

namespace platform::html::detail {

// A parsed page and the elements that edits took out of it (freed with the page, so handles stay readable).
struct DomData
{
    xmlDocPtr doc = nullptr;
    std::vector<xmlNodePtr> removed;
    ~DomData();
};

xmlDocPtr parseHtml(const QString& html);
xmlNodePtr findElement(xmlNodePtr from, const char* name);

} // namespace platform::html::detail
