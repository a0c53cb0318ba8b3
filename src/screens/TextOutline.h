// The dark copy under an outlined label: its text is written together with the label's (SetLabelText).
#pragma once
#include <string>

#include "engine/Component.h"

namespace eng {
class Text;
}

namespace game {

/// Sits on an outlined label's object and names the copy drawn beneath it.
class TextOutline : public eng::Component {
  public:
    eng::Text* copy = nullptr;
};

/// Writes a label's text and, when it is outlined, its copy's: the two never disagree on screen.
void SetLabelText(eng::Text* label, const std::string& text);

}  // namespace game
