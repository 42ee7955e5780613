/*
 * Keys for message texts that the string table does not hold. A caller passes an OwnText together
 * with a Language to ownText and gets the finished UTF-8 string, whereas
 * ResourceLocalizer::loadString gives Windows-1250 bytes. Texts::own supplies the current language
 * on each call, so a change of language shows in the next text looked up.
 */
#pragma once

#include "core/resourcelocalizer.h"

#include <string>

namespace core {

// Messages about this platform's facilities, which the string table has no texts for; they
// follow the current language in the same way.
enum class OwnText {
    // No entry has an explicit number, so each value follows from its position: this one is 0,
    // soundDeviceNotAnswering is 1. An entry inserted in the middle renumbers those after it.
    noSoundDevice,
    soundDeviceNotAnswering,
    noSpeechEngine,
    voiceNotResponding,
    systemVoiceUnavailable,
    systemVoiceLost,
    systemVoiceBack,
    soundBack,
    brailleTableTooLarge,
    soundMissing,
    fileIsFolder,
    fileCannotBeOpened,
    fileCannotBeRead,
    fileCannotBeWritten,
    folderCannotBeMade,
    fileDamaged,
    fileLeftAsItIs,
    fileIsNotRegular,
    fileTooLarge,
    checked,
    notChecked,
    basicLine,
    basicUnknownStatement,
    basicSyntax,
    basicMissingLine,
    basicNextWithoutFor,
    basicForWithoutNext,
    basicReturnWithoutGosub,
    basicDivisionByZero,
    basicStringForNumber,
    basicNumberForString,
    basicBadCharacter,
    basicDuplicateLine,
    basicBadLineNumber,
    basicTooComplex,
    basicGosubTooDeep,
    basicStringTooLong,
    basicOverflow,
    basicOutOfRange,
    basicArrayIndex,
    basicArrayTwice,
    basicArrayWithoutDim,
    basicOutOfData,
    basicWhileWithoutWend,
    basicWendWithoutWhile,
    basicOutOfMemory,
    basicInternal,
    stopRun,
    openProgram,
    openProgramTitle,
    programList,
    folderWord,
    parentFolder,
    emptyFolder,
    brailleDisplay,
    screenReader,
    screenReaderDetect,
    screenReaderOn,
    screenReaderOff,
    screenReaderFound,
    internalError,
    menuBar,
    menu,
    unavailable,
    menuClosed,
    availableAfterTheRun,
    voiceOfTheSystem,
    noEntries,
    entryCutShort,
    shippedTableUsed,
};

// The text in the language, UTF-8.
std::string ownText(OwnText text, Language language);

}  // namespace core
