#pragma once

#include <QtWidgets/QDialog>

class QLabel;
class QPushButton;

namespace Wxn8_Port {

/**
 * "Confirm Replace": the item of the plan above, the incoming item below, each with its picture, title and date
 * of last change; answered Yes, Yes to All, No or No to All, or either item previewed. The window never closes
 * itself: its holder handles the answers. Closing it from its frame raises onQueryUnload with UnloadMode 0.
 */
class OverwritePrompt : public QDialog
{
    Q_OBJECT
public:
    explicit OverwritePrompt(QWidget* parent = nullptr);

    /** The pictures of the two node types; a type without a picture leaves its picture as it is. */
    void SetImages(qint32 SourceNodeType, qint32 TargetNodeType);
    /** The picture key of a node type, empty for a type without one. */
    static QString imageKey(qint32 nodeType);

    QLabel* label(const char* name) const;
    QPushButton* button(const char* name) const;

signals:
    void onNo();
    void onYes();
    void onNotoAll();
    void onYestoAll();
    void onSourcePreview();
    void onTargetPreview();
    void onQueryUnload(qint16& Cancel, qint16& UnloadMode);

protected:
    void reject() override;

private:
    QLabel* m_image2;
    QLabel* m_image3;
};

} // namespace Wxn8_Port
