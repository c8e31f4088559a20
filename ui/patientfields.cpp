// The patient-data fields (hidden in both editions): emptied on entry, checked on exit.
#include "Unit1.h"
#include "strtoint.h"

#include <QLineEdit>

namespace {

bool IsSexLetter(QChar c)
{
    return c == u'Ж' || c == u'М' || c == u'ж' || c == u'м';
}

} // namespace

// SavedText is one slot for whichever field was entered last, so mailExit must follow before
// another field is entered.
void TForm1::mailEnter(QObject* sender)
{
    auto* field = qobject_cast<QLineEdit*>(sender);
    if (!field)
        return;
    SavedText = field->text();
    field->clear();
}

void TForm1::mailExit(QObject* sender)
{
    auto* field = qobject_cast<QLineEdit*>(sender);
    if (!field)
        return;
    // A field left empty gets its old text back, which is then checked and stored like typed text.
    if (field->text().isEmpty())
        field->setText(SavedText);
    const QString name = field->objectName();
    const QString text = field->text();
    bool accepted = false;
    if (name.startsWith(QLatin1String("mail"))) {
        // Only the first letter is checked and stored, in the case it was typed; the rest stays in
        // the field.
        accepted = !text.isEmpty() && IsSexLetter(text.front());
        if (accepted)
            Sex = text.front().unicode();
    } else if (name.startsWith(QLatin1String("day")) || name.startsWith(QLatin1String("adge"))) {
        std::int32_t value = 0;
        accepted = TryStrToInt(text.toStdU16String(), value);
        if (accepted) {
            // Only the low 8 bits are kept: 300 is stored as 44.
            const auto low = static_cast<std::uint8_t>(value & 0xFF);
            // A negative number passes too: -1 is stored as 255, while the field still shows -1.
            if (name.startsWith(QLatin1String("day")))
                IllnessDay = low;
            else
                Age = low;
        }
    }
    // A name with none of the prefixes also ends here, as accepted stays false.
    if (!accepted)
        field->setText(SavedText);
}
