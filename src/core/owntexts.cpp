/*
 * Turns the identifier of one of the program's own texts and a language into the words to show or
 * speak. A switch picks the three translations of the text, and a second switch picks one of them
 * by language. Everything is a constant literal, so there is no state to set up and no order of
 * calls to keep. Some texts are whole sentences and others are fragments that callers join to a
 * file name or a detail, so the punctuation and first letter of each belong to how it is used.
 */
#include "core/owntexts.h"

namespace core {
namespace {

// The entries below fill these fields by position, in the order Czech, English, Slovak. All three
// have the same type, so two strings in the wrong order still compile and show up only as a text
// in the wrong language.
struct Translations {
    const char* czech;
    const char* english;
    const char* slovak;
};

// The switch has no default, so a compiler that warns of unhandled enumerators can point out a
// text added to OwnText without its translations. The literals are UTF-8, which Messages::show
// expects. Keep to characters that Windows-1250 has as well: where a text passes through
// utf8ToCp1250, any other character turns into "?".
Translations translationsOf(OwnText text) {
    switch (text) {
        case OwnText::noSoundDevice:
            return {"Nelze otevřít zvukové zařízení. Program poběží bez zvuku.",
                    "No sound device can be opened. The program runs without sound.",
                    "Nie je možné otvoriť zvukové zariadenie. Program pobeží bez zvuku."};
        case OwnText::soundDeviceNotAnswering:
            return {"Zvukové zařízení neodpovídá. Program poběží bez zvuku.",
                    "The sound device does not answer. The program runs without sound.",
                    "Zvukové zariadenie neodpovedá. Program pobeží bez zvuku."};
        case OwnText::noSpeechEngine:
            return {"Hlasy eSpeak NG nelze připravit. Program poběží bez hlasu.",
                    "The eSpeak NG voices cannot be set up. The program runs without a voice.",
                    "Hlasy eSpeak NG nie je možné pripraviť. Program pobeží bez hlasu."};
        case OwnText::voiceNotResponding:
            return {"Hlas neodpovídá: jeho zvuk se nepřehrává.",
                    "The voice is not responding: its sound does not play.",
                    "Hlas neodpovedá: jeho zvuk sa neprehráva."};
        case OwnText::systemVoiceLost:
            // The compiler joins neighbouring literals with nothing between them, so a text split
            // over lines carries its own space at the end of the first piece. Without it this one
            // would read "eSpeak NGvoice speaks."
            return {"Systémová služba řeči neodpovídá. Než se vrátí, mluví hlas eSpeak NG.",
                    "The system speech service does not answer. Until it is back, the eSpeak NG "
                    "voice speaks.",
                    "Systémová služba reči neodpovedá. Kým sa nevráti, hovorí hlas eSpeak NG."};
        case OwnText::systemVoiceBack:
            return {"Systémová služba řeči je zpět.", "The system speech service is back.",
                    "Systémová služba reči je späť."};
        case OwnText::soundBack:
            return {"Zvuk se na chvíli ztratil a teď je zpět. Co zaznělo mezitím, je na obrazovce.",
                    "The sound was lost for a while and is back now. What was said meanwhile is "
                    "on the screen.",
                    "Zvuk sa na chvíľu stratil a teraz je späť. Čo zaznelo medzitým, je na "
                    "obrazovke."};
        case OwnText::systemVoiceUnavailable:
            return {
                "Systémová služba řeči (Speech Dispatcher) není dostupná. Místo ní mluví "
                "hlas eSpeak NG.",
                "The system speech service (Speech Dispatcher) is not available. The eSpeak "
                "NG voice speaks instead.",
                "Systémová služba reči (Speech Dispatcher) nie je dostupná. Namiesto nej "
                "hovorí hlas eSpeak NG."};
        // The limits are written out in the words and nothing fills them in, so a changed limit
        // means editing all three strings. The same holds for the 1 MB of fileTooLarge and the
        // 32767 characters of basicStringTooLong.
        case OwnText::brailleTableTooLarge:
            return {"tabulka má víc než 10 prefixů nebo 255 znaků; ty navíc se nepoužijí.",
                    "the table has more than 10 prefixes or 255 characters; the extra ones are "
                    "not used.",
                    "tabuľka má viac ako 10 prefixov alebo 255 znakov; tie navyše sa nepoužijú."};
        // A fragment whose subject is the file's name in front of it: requireRegularFile builds
        // "<path>: is a folder, not a file". That is why it starts with a small letter and has no
        // full stop. The file texts that follow have the same form, and fileMessage can add a
        // detail in brackets after some of them.
        case OwnText::fileIsFolder:
            return {"je složka, ne soubor", "is a folder, not a file", "je priečinok, nie súbor"};
        case OwnText::fileTooLarge:
            return {"je větší než 1 MB, a proto se nečte", "is larger than 1 MB, so it is not read",
                    "je väčší ako 1 MB, a preto sa nečíta"};
        case OwnText::fileIsNotRegular:
            return {"není obyčejný soubor, a proto se neotevře",
                    "is not a regular file, so it is not opened",
                    "nie je obyčajný súbor, a preto sa neotvorí"};
        case OwnText::fileCannotBeOpened:
            return {"nelze otevřít", "cannot be opened", "nedá sa otvoriť"};
        case OwnText::fileCannotBeRead:
            return {"nelze přečíst", "cannot be read", "nedá sa prečítať"};
        // The second half is a promise to the user. It holds only for a write that leaves the old
        // content in place when it fails, as writeFileAtomically does, so use this text for that
        // kind of write.
        case OwnText::fileCannotBeWritten:
            return {"nelze zapsat, zůstává, jak byl", "cannot be written, it stays as it was",
                    "nedá sa zapísať, zostáva, ako bol"};
        // makeUserFolders puts the folder's path before this and the system's reason in brackets
        // after it, so a full stop here would land in the middle of the message.
        case OwnText::folderCannotBeMade:
            return {"složku nelze vytvořit, a proto se do ní nic neuloží",
                    "the folder cannot be made, so nothing is kept in it",
                    "priečinok sa nedá vytvoriť, a preto sa doň nič neuloží"};
        case OwnText::fileDamaged:
            return {"je poškozený", "is damaged", "je poškodený"};
        case OwnText::fileLeftAsItIs:
            return {"soubor zůstane, jak je", "the file is left as it is", "súbor zostane, ako je"};
        case OwnText::checked:
            return {"zaškrtnuto", "checked", "začiarknuté"};
        case OwnText::notChecked:
            return {"nezaškrtnuto", "not checked", "nezačiarknuté"};
        // The "&" marks the next letter as the access key, here Z in Czech and Slovak and P in
        // English. The letter is chosen for each language, so a reworded caption needs its mark
        // placed again, without taking a letter used beside it. spokenCaption drops a single "&"
        // before the caption is spoken.
        case OwnText::stopRun:
            return {"&Zastavit program", "Sto&p the program", "&Zastaviť program"};
        case OwnText::openProgram:
            return {"&Otevřít program…", "&Open program…", "&Otvoriť program…"};
        case OwnText::openProgramTitle:
            return {"Otevřít program", "Open program", "Otvoriť program"};
        case OwnText::programList:
            return {"Programy a složky", "Programs and folders", "Programy a priečinky"};
        case OwnText::folderWord:
            return {"složka", "folder", "priečinok"};
        case OwnText::parentFolder:
            return {"nadřazená složka", "parent folder", "nadradený priečinok"};
        case OwnText::screenReader:
            return {"Čtečka &obrazovky", "&Screen reader", "Čítačka &obrazovky"};
        // This caption and the next two have different access keys within each language: Z, B and
        // N in Czech and Slovak, D, R and N in English.
        case OwnText::screenReaderDetect:
            return {"&Zjistit sama", "&Detect", "&Zistiť sama"};
        case OwnText::screenReaderOn:
            return {"&Běží", "&Running", "&Beží"};
        case OwnText::screenReaderOff:
            return {"&Neběží", "&Not running", "&Nebeží"};
        case OwnText::menuBar:
            return {"nabídka", "menu bar", "ponuka"};
        case OwnText::menu:
            return {"podnabídka", "submenu", "podponuka"};
        case OwnText::unavailable:
            return {"nedostupné", "unavailable", "nedostupné"};
        case OwnText::menuClosed:
            return {"nabídka zavřena", "menu closed", "ponuka zatvorená"};
        case OwnText::availableAfterTheRun:
            return {"Tento příkaz bude k dispozici, až program skončí.",
                    "This command is there once the program has ended.",
                    "Tento príkaz bude k dispozícii, keď program skončí."};
        case OwnText::voiceOfTheSystem:
            return {
                "Teď mluví systémový hlas, který má vlastní nastavení; hlas eSpeak NG vrátí "
                "Ctrl+P.",
                "The system voice is speaking now, with settings of its own; Ctrl+P brings "
                "back the eSpeak NG voice.",
                "Teraz hovorí systémový hlas, ktorý má vlastné nastavenia; hlas eSpeak NG "
                "vráti Ctrl+P."};
        case OwnText::noEntries:
            return {"nemá žádné záznamy", "has no entries", "nemá žiadne záznamy"};
        case OwnText::entryCutShort:
            return {"záznam je useknutý", "the entry is cut short", "záznam je odseknutý"};
        // The Czech and Slovak words mean "instead of it", with a pronoun that agrees with their
        // word for a table. They make sense only after a message that has already told of the
        // table.
        case OwnText::shippedTableUsed:
            return {"Místo ní se použije dodaná tabulka.", "The shipped table is used instead.",
                    "Namiesto nej sa použije dodaná tabuľka."};
        // Shown alone by Messages::reportUnexpected, so it is a whole sentence. It gives no
        // detail, because the error's own words go to the trace only.
        case OwnText::internalError:
            return {"Vnitřní chyba programu; příkaz skončil, program pracuje dál.",
                    "An internal error of the program; the command ended, the program goes on.",
                    "Vnútorná chyba programu; príkaz skončil, program pracuje ďalej."};
        case OwnText::screenReaderFound:
            return {"Běží čtečka obrazovky: okna čte ona, program čte, co píše BASIC.",
                    "A screen reader runs: it reads the windows, the shell reads what BASIC "
                    "prints.",
                    "Beží čítačka obrazovky: okná číta ona, program číta, čo píše BASIC."};
        case OwnText::brailleDisplay:
            return {"Braillský řá&dek", "Braille &display", "Braillovský &riadok"};
        case OwnText::emptyFolder:
            return {"prázdná složka", "empty folder", "prázdny priečinok"};
        case OwnText::basicLine:
            return {"Řádek", "Line", "Riadok"};
        case OwnText::basicUnknownStatement:
            return {"neznámý příkaz", "unknown statement", "neznámy príkaz"};
        // A text that ends in a colon does so in all three languages, so that whatever is joined
        // after it reads the same way in each. Keep the colon in every translation, or in none.
        case OwnText::basicSyntax:
            return {
                "tomuto zápisu nerozumím:", "this is not understood:", "tomuto zápisu nerozumiem:"};
        case OwnText::basicMissingLine:
            return {"skok na řádek, který neexistuje:", "a jump to a line that does not exist:",
                    "skok na riadok, ktorý neexistuje:"};
        // BASIC keywords stay as they are in every language, because they are what stands in the
        // pupil's program; only the words around them are translated.
        case OwnText::basicNextWithoutFor:
            return {"NEXT bez FOR", "NEXT without FOR", "NEXT bez FOR"};
        case OwnText::basicForWithoutNext:
            return {"FOR bez NEXT", "FOR without NEXT", "FOR bez NEXT"};
        case OwnText::basicReturnWithoutGosub:
            return {"RETURN bez GOSUB", "RETURN without GOSUB", "RETURN bez GOSUB"};
        case OwnText::basicDivisionByZero:
            return {"dělení nulou", "division by zero", "delenie nulou"};
        case OwnText::basicStringForNumber:
            return {"tady má být číslo, ne text", "a number is wanted here, not a string",
                    "tu má byť číslo, nie text"};
        case OwnText::basicNumberForString:
            return {"tady má být text, ne číslo", "a string is wanted here, not a number",
                    "tu má byť text, nie číslo"};
        case OwnText::basicBadCharacter:
            return {"znak, který program nemůže zobrazit", "a character the program cannot show",
                    "znak, ktorý program nemôže zobraziť"};
        case OwnText::basicDuplicateLine:
            return {"číslo řádku je v programu dvakrát:", "the line number is used twice:",
                    "číslo riadku je v programe dvakrát:"};
        case OwnText::basicBadLineNumber:
            return {"tohle není číslo řádku:", "this is not a line number:",
                    "toto nie je číslo riadku:"};
        case OwnText::basicTooComplex:
            return {"výraz je příliš složitý", "the expression is too complex",
                    "výraz je príliš zložitý"};
        case OwnText::basicGosubTooDeep:
            return {"příliš mnoho GOSUB bez RETURN", "too many GOSUBs without RETURN",
                    "príliš veľa GOSUB bez RETURN"};
        case OwnText::basicStringTooLong:
            return {"text je delší než 32767 znaků", "a string longer than 32767 characters",
                    "text je dlhší ako 32767 znakov"};
        case OwnText::basicOverflow:
            return {"číslo je příliš velké", "the number is too large", "číslo je príliš veľké"};
        case OwnText::basicOutOfRange:
            return {"hodnota mimo rozsah:", "a value out of range:", "hodnota mimo rozsahu:"};
        case OwnText::basicArrayIndex:
            return {"index mimo pole:", "an index outside the array:", "index mimo poľa:"};
        case OwnText::basicArrayTwice:
            return {"pole už je zřízené:", "the array is made already:", "pole už je zriadené:"};
        case OwnText::basicArrayWithoutDim:
            return {"pole bez DIM:", "an array without DIM:", "pole bez DIM:"};
        case OwnText::basicOutOfData:
            return {"READ už nemá žádná DATA", "READ has no DATA left", "READ už nemá žiadne DATA"};
        case OwnText::basicWhileWithoutWend:
            return {"WHILE bez WEND", "WHILE without WEND", "WHILE bez WEND"};
        case OwnText::basicWendWithoutWhile:
            return {"WEND bez WHILE", "WEND without WHILE", "WEND bez WHILE"};
        case OwnText::basicOutOfMemory:
            return {"programu došla paměť pro texty a pole",
                    "the program has no memory left for strings and arrays",
                    "programu došla pamäť pre texty a polia"};
        case OwnText::basicInternal:
            return {"vnitřní chyba", "internal error", "vnútorná chyba"};
        // Needs the name of the sound after it: the English ends in "named" and none of the three
        // has a full stop. The file's name is written out here too, apart from the constant in
        // fileplaces.cpp.
        case OwnText::soundMissing:
            return {"Ve zvukové bance sounds.dat chybí zvuk",
                    "The wave bank sounds.dat has no sound named",
                    "Vo zvukovej banke sounds.dat chýba zvuk"};
    }
    // Reached only by a value that no case lists. Empty strings rather than null pointers, because
    // ownText builds a std::string from the chosen field, and that must not be given null.
    return {"", "", ""};
}

}  // namespace

std::string ownText(OwnText text, Language language) {
    const Translations translations = translationsOf(text);
    switch (language) {
        case Language::english:
            return translations.english;
        case Language::slovak:
            return translations.slovak;
        // Czech leaves the switch for the return below it, which also serves any value outside the
        // enumeration. A language added later would therefore speak Czech until it has a case here
        // and a field in Translations.
        case Language::czech:
            break;
    }
    return translations.czech;
}

}  // namespace core
