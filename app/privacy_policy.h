#pragma once
// The privacy panel of the main menu (this component sits on the panel object itself): open, close,
// and a link to the maker's web site. It leaves the input lock and the time scale alone.
#include <string>

#include "engine/components/audio_source.h"
#include "engine/core/component.h"

namespace game {

class PrivacyPolicy : public eng::Component {
 public:
  eng::Ref<eng::AudioSource> normalButton;
  std::string websiteUrl;  // the maker's web site: a setting of the scene, opened only if it is https

  void OnEnablePolicy();
  void OnDisablePolicy();
  void OnClick_VisitWeb();

  void bindFields(eng::FieldBinder& b) override;
  const eng::MethodTable* methods() const override;
  const char* typeName() const override { return "PrivacyPolicy"; }
};

}  // namespace game
