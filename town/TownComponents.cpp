/*
 * Binds the town's behaviour classes to the names that scene and template documents use for them.
 * Register runs three helper functions, and each entry chains onto the registry: a component name,
 * optionally the entry it inherits from, its described fields, and the operations that can be
 * called by name. The fields come from each class's own BOOST_DESCRIBE_CLASS list, so a field left
 * out there cannot be set from a document. The operation names are plain strings: the compiler
 * checks the member pointer beside them but not the text, so documents and strings have to be
 * changed together.
 */
#include "town/TownComponents.h"

#include "engine/document/ComponentRegistration.h"
#include "story/popups/CloseablePopup.h"
#include "town/ArrowScript.h"
#include "town/CoinAnimator.h"
#include "town/DiamondsPanel.h"
#include "town/FrameScript.h"
#include "town/HowToManager.h"
#include "town/MenuManagerNEW.h"
#include "town/PopupCollectMoreStar.h"
#include "town/PopupGameStart.h"
#include "town/PopupGameStartSlaytOthers.h"
#include "town/PopupGameStartSlaytVezi.h"
#include "town/PopupHowTo.h"
#include "town/PopupIntro.h"
#include "town/PopupTownObjectSelectionPanel.h"
#include "town/PopupTutorial.h"
#include "town/PopupWarningQuitGame.h"
#include "town/ProgressBarStar.h"
#include "town/SettingsManager.h"
#include "town/SplashController.h"
#include "town/TestCompression.h"
#include "town/TestManager.h"
#include "town/TownObject.h"
#include "town/TutorialManager.h"

namespace game {
namespace {

// Covers the navigation, the map frames, the game-start popups, the star progress bar and the
// currency displays. The short aliases are local to each function: S is PopupGameStartSlides here
// but SettingsManager in RegisterPeriphery.
void RegisterTownMap(engine::ComponentRegistry& r) {
  using M = MenuManagerNEW;
  // Test_MapSlider is registered beside the button handlers, so it too can be reached from a
  // document by its name.
  engine::RegisterComponent<M>(r, "MenuManagerNEW")
      .DescribedFields()
      .Operation("BackButton_Clicked", &M::BackButton_Clicked)
      .Operation("ButtonSettings_Clicked", &M::ButtonSettings_Clicked)
      .Operation("ButtonHowTo_Clicked", &M::ButtonHowTo_Clicked)
      .Operation("ButtonShowDecoration_Clicked", &M::ButtonShowDecoration_Clicked)
      .Operation("ButtonContinueLife_Clicked", &M::ButtonContinueLife_Clicked)
      .Operation("Test_MapSlider", &M::Test_MapSlider);
  engine::RegisterComponent<FrameScript>(r, "FrameScript")
      .DescribedFields()
      .Operation("ButtonFrame_Clicked", &FrameScript::ButtonFrame_Clicked);
  // Inherit names the base by its registered string, not by its C++ type, so renaming a base entry
  // means updating every entry that refers to it. CloseablePopup is a story popup, and the story's
  // registration runs before this one.
  engine::RegisterComponent<PopupGameStart>(r, "PopupGameStart")
      .Inherit("CloseablePopup")
      .DescribedFields()
      .Operation("ButtonStartLife_Clicked", &PopupGameStart::ButtonStartLife_Clicked)
      .Operation("ButtonClose_Clicked", &PopupGameStart::ButtonClose_Clicked);
  using S = PopupGameStartSlides;
  // The shared base of the two slide popups below, registered ahead of them. It carries the
  // handlers for the first three panels, so those are not listed again in the derived entries.
  engine::RegisterComponent<S>(r, "PopupGameStartSlides")
      .Inherit("CloseablePopup")
      .DescribedFields()
      .Operation("ButtonStartLife_Clicked", &S::ButtonStartLife_Clicked)
      .Operation("Next1_Clicked", &S::Next1_Clicked)
      .Operation("Next2_Clicked", &S::Next2_Clicked)
      .Operation("ShowPanel1", &S::ShowPanel1)
      .Operation("ShowPanel2", &S::ShowPanel2)
      .Operation("ShowPanel3", &S::ShowPanel3);
  using V = PopupGameStartSlaytVezi;
  // Adds just the step to a fourth panel; the first three panels and the start button belong to
  // the PopupGameStartSlides entry.
  engine::RegisterComponent<V>(r, "PopupGameStartSlaytVezi")
      .Inherit("PopupGameStartSlides")
      .DescribedFields()
      .Operation("Next3_Clicked", &V::Next3_Clicked)
      .Operation("ShowPanel4", &V::ShowPanel4);
  // Has no operations of its own and relies on the entry it inherits from for its handlers.
  engine::RegisterComponent<PopupGameStartSlaytOthers>(r, "PopupGameStartSlaytOthers")
      .Inherit("PopupGameStartSlides")
      .DescribedFields();
  using P = ProgressBarStar;
  engine::RegisterComponent<P>(r, "ProgressBarStar")
      .DescribedFields()
      .Operation("ButtonReward_Clicked", &P::ButtonReward_Clicked);
  // This and the next entry expose fields but no operations, so a document can configure them but
  // has no handler to name on them.
  engine::RegisterComponent<DiamondsPanel>(r, "DiamondsPanel").DescribedFields();
  engine::RegisterComponent<CoinAnimator>(r, "CoinAnimator").DescribedFields();
}

// The tutorial's manager and its popup. Neither entry lists an operation, so no document can name
// a handler of theirs through these entries.
void RegisterTown(engine::ComponentRegistry& r) {
  engine::RegisterComponent<TutorialManager>(r, "TutorialManager").DescribedFields();
  engine::RegisterComponent<PopupTutorial>(r, "PopupTutorial")
      .Inherit("CloseablePopup")
      .DescribedFields();
}

// The help, settings, quit, intro, splash and town object behaviours.
void RegisterPeriphery(engine::ComponentRegistry& r) {
  // The launch sequence begins in the behaviour's own Start, so there is no operation to wire up;
  // the document only supplies the logo reference.
  engine::RegisterComponent<SplashController>(r, "SplashController").DescribedFields();
  engine::RegisterComponent<ArrowScript>(r, "ArrowScript").DescribedFields();
  // The panel's buttons and toggle are settable fields, yet no operation is registered for them to
  // call.
  engine::RegisterComponent<TestManager>(r, "TestManager").DescribedFields();
  // The described lists of this class are empty, so DescribedFields adds nothing. The entry still
  // matters to a document that carries the component, because it makes the name known.
  engine::RegisterComponent<TestCompression>(r, "TestCompression").DescribedFields();
  engine::RegisterComponent<HowToManager>(r, "HowToManager")
      .DescribedFields()
      .Operation("ButtonNext_Clicked", &HowToManager::ButtonNext_Clicked)
      .Operation("ButtonPrev_Clicked", &HowToManager::ButtonPrev_Clicked);
  engine::RegisterComponent<PopupHowTo>(r, "PopupHowTo")
      .Inherit("CloseablePopup")
      .DescribedFields()
      .Operation("ButtonClose_Clicked", &PopupHowTo::ButtonClose_Clicked)
      .Operation("ButtonNext_Clicked", &PopupHowTo::ButtonNext_Clicked)
      .Operation("ButtonPrev_Clicked", &PopupHowTo::ButtonPrev_Clicked);
  engine::RegisterComponent<PopupWarningQuitGame>(r, "PopupWarningQuitGame")
      .Inherit("CloseablePopup")
      .DescribedFields()
      .Operation("ButtonCancel_Clicked", &PopupWarningQuitGame::ButtonCancel_Clicked)
      .Operation("ButtonYes_Clicked", &PopupWarningQuitGame::ButtonYes_Clicked);
  using I = PopupIntro;
  // Registered without a base entry, unlike the popups around it that inherit CloseablePopup.
  // Besides the click handlers it exposes the steps of the intro, such as the panel changes and
  // the three Rise operations, so these can be triggered by name as well.
  engine::RegisterComponent<I>(r, "PopupIntro")
      .DescribedFields()
      .Operation("Next1_Clicked", &I::Next1_Clicked)
      .Operation("Next3_Clicked", &I::Next3_Clicked)
      .Operation("Next5_Clicked", &I::Next5_Clicked)
      .Operation("ShowPanel2", &I::ShowPanel2)
      .Operation("ChangePanel2OldImageToNewImage", &I::ChangePanel2OldImageToNewImage)
      .Operation("ShowPanel4", &I::ShowPanel4)
      .Operation("ChangePanel4ToPanel5", &I::ChangePanel4ToPanel5)
      .Operation("RiseAlyx", &I::RiseAlyx)
      .Operation("RiseValeria", &I::RiseValeria)
      .Operation("RiseRobert", &I::RiseRobert)
      .Operation("ShowPanel5ButtonNext", &I::ShowPanel5ButtonNext);
  using T = TownObject;
  // Exposes the taps on the locked and the unlocked picture. AnimateHand takes arguments and is
  // not registered; C++ code calls it directly.
  engine::RegisterComponent<T>(r, "TownObject")
      .DescribedFields()
      .Operation("ButtonImageInactive_Clicked", &T::ButtonImageInactive_Clicked)
      .Operation("ButtonImageActive_Clicked", &T::ButtonImageActive_Clicked);
  engine::RegisterComponent<PopupCollectMoreStar>(r, "PopupCollectMoreStar")
      .Inherit("CloseablePopup")
      .DescribedFields();
  using C = PopupTownObjectSelectionPanel;
  engine::RegisterComponent<C>(r, "PopupTownObjectSelectionPanel")
      .Inherit("CloseablePopup")
      .DescribedFields()
      .Operation("ButtonSelection_Clicked", &C::ButtonSelection_Clicked)
      .Operation("ButtonOk_Clicked", &C::ButtonOk_Clicked)
      .Operation("ButtonCancel_Clicked", &C::ButtonCancel_Clicked);
  using S = SettingsManager;
  // Only the button handlers are registered. AnimateAndShow and CloseElements are left out because
  // the navigation calls them from code, and hyperURL and leftApp are not described fields, so a
  // document cannot preset them.
  engine::RegisterComponent<S>(r, "SettingsManager")
      .DescribedFields()
      .Operation("ButtonSound_Clicked", &S::ButtonSound_Clicked)
      .Operation("ButtonMusic_Clicked", &S::ButtonMusic_Clicked)
      .Operation("ButtonSupport_Clicked", &S::ButtonSupport_Clicked)
      .Operation("ButtonTwitter_Clicked", &S::ButtonTwitter_Clicked)
      .Operation("ButtonInstagram_Clicked", &S::ButtonInstagram_Clicked)
      .Operation("ButtonFacebook_Clicked", &S::ButtonFacebook_Clicked)
      .Operation("ButtonShare_Clicked", &S::ButtonShare_Clicked)
      .Operation("ButtonTermsOfUse_Clicked", &S::ButtonTermsOfUse_Clicked)
      .Operation("ButtonPrivacyPolicy_Clicked", &S::ButtonPrivacyPolicy_Clicked);
}

}  // namespace

// Each component name appears in just one of the three helpers. An entry that inherits from
// another town entry sits in the same helper, after its base.
void TownComponents::Register(engine::ComponentRegistry& r) {
  RegisterTownMap(r);
  RegisterTown(r);
  RegisterPeriphery(r);
}

}  // namespace game
