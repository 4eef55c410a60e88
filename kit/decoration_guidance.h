#pragma once
// What a decoration layer shows a child so that no tap goes unanswered and no hint misleads:
//  - until its options react, a strip looks as if it is still settling (its options greyed), and when
//    they react they come to full colour with a small pop;
//  - the strip's hand points at an option that can be chosen, never at one under a lock;
//  - after a choice, the hand moves on to the next button.
#include <vector>

#include "engine/components/ui_elements.h"
#include "engine/core/object_ref.h"

namespace kit {

// The options of a layer greyed (not reacting yet) or at full colour, with a pop when they start to react.
void showSettling(const std::vector<eng::Ref<eng::Button>>& options);
void showReacting(const std::vector<eng::Ref<eng::Button>>& options);
bool looksSettling(const eng::Button& option);

// Whether the option lies under an active lock of its strip (a tappable sibling over its middle).
bool underLock(const eng::SceneObject& option, const std::vector<eng::Ref<eng::Button>>& options);

// The strip's hand put beside the option it points at in the strip's layout, or beside the first option
// that can be chosen when that one is locked; hidden when every option is locked.
void pointAtFreeOption(eng::ObjectRef hint, const std::vector<eng::Ref<eng::Button>>& options);

// The hand moved onto the next button (it shows and hides with it).
void pointAtNext(eng::ObjectRef hint, eng::ObjectRef nextButton);

}  // namespace kit
