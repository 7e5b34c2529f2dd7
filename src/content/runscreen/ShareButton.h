#pragma once

class UIManager;

namespace content::runscreen {

// What the retry screen's share button does, with the player told what happened: the first
// time on this computer (the picture permission not yet given) a notice explains that sharing
// saves a picture and opens its folder; its OK asks for the permission (which a desktop grants)
// and shares. Once the permission is there, a press saves the picture, opens its folder and
// says so in a toast, or says that it could not be saved.
void Share(UIManager& screen);

}  // namespace content::runscreen
