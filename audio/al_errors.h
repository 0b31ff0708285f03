#pragma once
// Pending OpenAL and ALC errors turned into a warning box for the player.

// Reads (and so clears) the current context's pending error. None: true.
// One: shows "OpenAL error: " and the library's text, caption "Error", and
// returns false.
bool checkAlError();

// The same for soundDevice through alcGetError: "ALC error: " and the text.
bool checkAlcError();
