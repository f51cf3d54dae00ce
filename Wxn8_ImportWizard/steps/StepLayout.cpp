/*
 * Makes the wrapping labels the wizard's pages are built from and grows them to fit their text.
 */
#include "Wxn8_ImportWizard/steps/StepLayout.h"

#include <QtWidgets/QLabel>

namespace Wxn8_ImportWizard::StepLayout {

QLabel* label(QWidget* parent, const char* name, bool bold)
{
    auto* made = new QLabel(parent);
    made->setObjectName(QString::fromLatin1(name));
    made->setWordWrap(true);
    made->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (bold) {
        QFont font = made->font();
        font.setBold(true);
        made->setFont(font);
    }
    return made;
}

void fitHeight(QLabel* label, int least)
{
    // heightForWidth works from the label's present width, so the width must be set before this
    // runs.
    const int needed = label->text().isEmpty() ? 0 : label->heightForWidth(label->width());
    label->resize(label->width(), qMax(px(least), needed));
}

} // namespace Wxn8_ImportWizard::StepLayout
