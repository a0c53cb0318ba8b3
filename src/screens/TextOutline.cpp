// Writing an outlined label together with its copy.
#include "screens/TextOutline.h"

#include "engine/UI.h"

namespace game {

void SetLabelText(eng::Text* label, const std::string& text) {
    if (!label) return;
    label->text = text;
    if (auto* o = label->gameObject()->GetComponent<TextOutline>(); o && o->copy) o->copy->text = text;
}

}  // namespace game
