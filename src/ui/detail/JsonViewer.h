#pragma once

#include "core/json/Json.h"
#include "ui/style/Theme.h"

#include <QColor>
#include <QWidget>

class QPlainTextEdit;

namespace vozurive {

class PageAppBar;

// A diagnostic page that shows a JSON answer as the service sent it: laid out nested with an
// indent of 4, in a monospaced font on a dark background, with keys, strings, numbers, booleans,
// null, brackets and punctuation each in a colour of their own. Long answers are cut (see
// maxLines). The text can be selected and copied; the back arrow closes the page.
class JsonViewer : public QWidget
{
    Q_OBJECT

public:
    JsonViewer(Json responseData, const QString &windowTitle, QWidget *parent = nullptr);

    const Json &responseData() const { return m_responseData; }
    QString windowTitleText() const;
    PageAppBar *appBar() const { return m_appBar; }
    QPlainTextEdit *view() const { return m_view; }

    // The colours of the parts of the text.
    struct Colors
    {
        static constexpr QRgb background = Theme::jsonBackground;
        static constexpr QRgb key = Theme::jsonKey;
        static constexpr QRgb punctuation = Theme::jsonPunctuation; // commas and colons
        static constexpr QRgb string = Theme::jsonString;
        static constexpr QRgb number = Theme::jsonNumber;
        static constexpr QRgb boolean = Theme::jsonBoolean;
        static constexpr QRgb null = Theme::jsonNull;
        static constexpr QRgb bracket = Theme::jsonBracket;
        static constexpr QRgb text = Theme::jsonText; // the base text
    };

    static constexpr int indent = 4;
    // The view stops after this many lines or characters (indentation included) with a last line
    // saying that the rest is not shown, and cuts longer strings: no person reads more, and the
    // text's memory stays bounded whatever the answer's size or depth.
    static constexpr qsizetype maxLines = 20000;
    static constexpr qsizetype maxCharacters = 2000000;
    static constexpr qsizetype maxTokenLength = 2000;

private:
    Json m_responseData;
    PageAppBar *m_appBar;
    QPlainTextEdit *m_view;
};

} // namespace vozurive
