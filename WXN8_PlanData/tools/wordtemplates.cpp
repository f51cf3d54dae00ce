// Writes the two document templates of plans kept in a word-processor document into each folder given:
// WXN8_Plan.dot (bookmark form) and WXN8_PlanXML.dot (markup form), both Office Open XML packages.
#include "WXN8_PlanData/docstore/PlanDocumentTemplate.h"

#include "platform/wordproc/DocxWriter.h"
#include "platform/wordproc/WordDocument.h"

#include <QtCore/QDir>
#include <QtCore/QString>

#include <cstdio>

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const QDir folder(QString::fromLocal8Bit(argv[i]));
        if (!folder.exists() && !QDir().mkpath(folder.path())) {
            std::fprintf(stderr, "wordtemplates: cannot make %s\n", argv[i]);
            return 1;
        }
        for (const bool markup : {false, true}) {
            const QString path =
                folder.filePath(markup ? QStringLiteral("WXN8_PlanXML.dot") : QStringLiteral("WXN8_Plan.dot"));
            QString error;
            if (!platform::wordproc::DocxWriter::save(WXN8_PlanData::PlanDocumentTemplate(markup), path, &error)) {
                std::fprintf(stderr, "wordtemplates: %s\n", qPrintable(error));
                return 1;
            }
        }
    }
    return 0;
}
