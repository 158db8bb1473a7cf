#pragma once
// A section header with a comment after it ("[PelmoraAction_Back] ; the
// way back") is no header to the reader: the whole line is ignored, and the
// section's keys land in the section before. The many findings that follow
// (keys repeated, the section missing, the action unknown) name effects;
// this names the cause.
#include <string>
#include <vector>

#include "checker/MediumChecker.h"

// The findings of the script text with one finding for each such line in
// place of the findings it causes: those that checking the script with
// each comment cut off the header line no longer gives. Their ids are
// named in it, and the author checks again once the line is fixed.
std::vector<TDiagnostic> FoldCommentedHeaders(const std::string& text, const std::string& folder,
                                              const std::string& program, std::vector<TDiagnostic> found);
