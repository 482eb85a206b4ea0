#include "framework/PhoneUtility.h"

#include "engine/core/Log.h"
#include "framework/LanguageManager.h"
#include "framework/UIRoot.h"

namespace tessaly {
namespace {

DesktopPhoneUtility::FolderOpener& Opener() {
    static DesktopPhoneUtility::FolderOpener opener;
    return opener;
}

}  // namespace

void DesktopPhoneUtility::SetFolderOpener(FolderOpener opener) {
    Opener() = std::move(opener);
}

void DesktopPhoneUtility::Shake() {
    Log::Info("Vibrate");
}

void DesktopPhoneUtility::Share(const std::string& title, const std::string& text,
                                const std::string& picturePath) {
    Log::Info("Share " + picturePath);
    // No share sheet on the desktop: the player is told where the screenshot went.
    if (UIRoot* root = UIRoot::Instance())
        root->ShowFloat(LanguageManager::Instance()->GetLanguage("327"));
    if (Opener()) Opener()(std::filesystem::path(picturePath).parent_path());
}

}  // namespace tessaly
