#pragma once

#include "platform/xml/XmlNode.h"

#include <QtCore/QObject>
#include <QtCore/QVariant>

#include <functional>
#include <memory>

class QWidget;

namespace WXN8_App {

/**
 * The publishing object as the application configures it and answers its events: print, preview and export of
 * the plan run on it (Go, ShowDialog and GetPublishXML are reached by name). The publishing pipeline installs its
 * constructor; without one the application has none to hand out.
 */
class IPublisher : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    using Factory = std::function<std::shared_ptr<IPublisher>()>;

    virtual void setApplication(QObject* application) = 0;
    /** The publishing texts: the "publish" element of the program's resources. */
    virtual void DeserializeResources(const platform::xml::XmlNode& resources) = 0;
    virtual void Init(QObject* workbook, QObject* treeChart, QObject* plandata, QWidget* owner) = 0;
    /** Reads the plan's print options. */
    virtual void LoadPrintSettings() = 0;
    virtual void setEditTextWrapperObject(QObject* wrapper) = 0;
    virtual void setHelpfile(const QString& helpfile) = 0;
    virtual void setLocaleID(const QString& localeID) = 0;
    virtual void setUseOutlineNumbers(bool use) = 0;

    static void install(Factory factory);
    /** A new publishing object, or nullptr when none is installed. */
    static std::shared_ptr<IPublisher> create();

signals:
    /** The items to publish: replaced by the user's choice, or by nothing when the user cancels. */
    void ShowSelectItems(QVariant& SelectedItems);
    /** A percentage of −1 ends the progress. */
    void ProgressBarChange(qint16 PercentValue, const QString& Description);
    void ButtonClick(const QString& ID, bool& bCancel);
    void Done();
};

} // namespace WXN8_App
