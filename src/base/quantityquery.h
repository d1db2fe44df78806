#pragma once

#include <QString>

#include <optional>

class AppContext;

// Asks how many of a part a stock change moves: an input query captioned
// with the text `captionId`, prompting `promptId`, pre-filled with `prefill`.
// Cancel gives nothing, silently; an empty answer shows msg_37 "Missing data"
// under `missingCaptionId` and gives nothing. A text that is no number
// throws, so the handler's error report shows it before anything is written.
std::optional<double> askQuantity(AppContext& app, const char* captionId, const char* promptId,
                                  const QString& prefill, const char* missingCaptionId);
