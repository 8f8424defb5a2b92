// The German catalogue holds the agreed German of the program's texts, each in
// the translation context where the code looks it up.
#include <QCoreApplication>
#include <QTest>
#include <QTranslator>

namespace {

struct GermanText {
    const char* context;
    const char* english;
    const char* german;
};

// Texts whose German is fixed: headings, states, tips and messages of the
// tools, in the catalogue's words.
constexpr GermanText kGermanTexts[] = {
    {"LanguageDialog", "Language", "Sprache"},
    {"LanguageDialog", "System language (%1)", "Systemsprache (%1)"},
    {"LanguageDialog", "corvane changes its language when it starts again.",
     "corvane wechselt die Sprache beim nächsten Start."},
    {"LanguageDialog", "OK", "OK"},
    {"LanguageDialog", "Cancel", "Abbrechen"},
    {"StartPage", "Diagnosis & Reachability", "Diagnose & Erreichbarkeit"},
    {"StartPage", "Computer & Local Network", "Computer & lokales Netz"},
    {"StartPage", "Names & Services", "Namen & Dienste"},
    {"StartPage", "corvane %1 is available.", "corvane %1 ist verfügbar."},
    {"StartPage", "Download", "Herunterladen"},
    {"TraceHopList", "#", "#"},
    {"TraceHopList", "Host", "Host"},
    {"TraceHopList", "Loss", "Verlust"},
    {"TraceHopList", "No Reply", "Keine Antwort"},
    {"TraceHopList", "Rounds", "Runden"},
    {"TraceHopList", "Last", "Letzte"},
    {"TraceHopList", "Avg", "Mittel"},
    {"TraceHopList", "Best", "Minimum"},
    {"TraceHopList", "Worst", "Maximum"},
    {"TraceHopList", "0", "0"},
    {"TraceHopList", "%1: %2", "%1: %2"},
    {"TraceHopList", "+%1", "+%1"},
    {"TraceHopList", "A round counts as lost if all 3 attempts\nat this hop go unanswered.",
     "Bleiben alle 3 Versuche an diesem Hop ohne Antwort,\nzählt die Runde als verloren."},
    {"TraceHopList", "Unanswered ICMP probes as a share of all attempts, including retries.",
     "Anteil unbeantworteter ICMP-Anfragen an allen Versuchen einschließlich Wiederholungen."},
    {"TraceHopList", "Rounds lost: %1 of %2", "Verlorene Runden: %1 von %2"},
    {"TraceHopList", "Later hops lose less. This router may limit its replies.",
     "Spätere Hops zeigen weniger Verlust. Dieser Router begrenzt möglicherweise seine Antworten."},
    {"ProbeTargetRow", "IPv4", "IPv4"},
    {"ProbeTargetRow", "IPv6", "IPv6"},
    {"ProbeTargetRow", "Start", "Starten"},
    {"ProbeTargetRow", "Stop", "Stoppen"},
    {"AdvancedOptions", "Advanced options", "Erweiterte Optionen"},
    {"AdvancedOptions", "Reset to defaults", "Auf Standardwerte zurücksetzen"},
    {"AdvancedOptions", "Puts the advanced options back to their defaults",
     "Setzt die erweiterten Optionen auf ihre Standardwerte zurück"},
    {"PathMtuPage", "Interval", "Intervall"},
    {"PathMtuPage", "Timeout", "Timeout"},
    {"PathMtuPage", "Tries per size", "Versuche pro Größe"},
    {"PathMtuPage", "ms", "ms"},
    {"corvane::app::PortScanContext", "%1 closed", "%1 geschlossen"},
    {"corvane::app::ProbeContext", "%1 doesn't resolve: there's no such host.",
     "%1 lässt sich nicht auflösen: Diesen Host gibt es nicht."},
    {"corvane::app::PortScanContext", "%1 failed", "%1 fehlgeschlagen"},
    {"corvane::app::ProbeContext", "%1 has no IPv4 address.", "%1 hat keine IPv4-Adresse."},
    {"corvane::app::ProbeContext", "%1 has no IPv6 address.", "%1 hat keine IPv6-Adresse."},
    {"corvane::app::PortScanContext", "%1 min %2 s", "%1 min %2 s"},
    {"corvane::app::PortScanContext", "%1 of %2 ports: %3", "%1 von %2 Ports: %3"},
    {"corvane::app::PortScanContext", "%1 open", "%1 offen"},
    {"corvane::app::PortScanContext", "%1 ports in %2: %3", "%1 Ports in %2: %3"},
    {"corvane::app::PortScanContext", "%1 s", "%1 s"},
    {"corvane::app::PortScanContext", "%1 timed out", "%1 mit Timeout"},
    {"corvane::app::PortScanContext", "%1 unreachable", "%1 nicht erreichbar"},
    {"corvane::app::PortScanContext", "1 port in %1: %2", "1 Port in %1: %2"},
    {"corvane::app::PortScanContext", "All ports (1–65535)", "Alle Ports (1–65535)"},
    {"corvane::app::PortScanContext", "Common services (%1 ports)", "Gängige Dienste (%1 Ports)"},
    {"corvane::app::PortScanContext", "Couldn't resolve %1 right now: %2",
     "%1 ließ sich gerade nicht auflösen: %2"},
    {"corvane::app::PortScanContext", "Couldn't resolve %1: %2", "%1 ließ sich nicht auflösen: %2"},
    {"corvane::app::PortScanContext",
     "Not a port: %1. Ports go from 1 to 65535, and ranges of them look like 8000-8100.",
     "Kein Port: %1. Ports gehen von 1 bis 65535, und Bereiche davon sehen aus wie 8000-8100."},
    {"corvane::app::HostTarget", "Not a valid host name or IP address.",
     "Kein gültiger Hostname und keine gültige IP-Adresse."},
    {"corvane::app::PortScanContext", "Resolving %1…", "%1 wird aufgelöst…"},
    {"corvane::app::PortScanContext", "Scanning %1: %2 of %3 ports", "Scanne %1: %2 von %3 Ports"},
    {"corvane::app::PortScanContext", "Scanning %1…", "Scanne %1…"},
    {"corvane::app::PortScanContext",
     "The ports go in the Ports field: enter just the host name or address here.",
     "Die Ports gehören ins Feld „Ports“: Geben Sie hier nur den Hostnamen oder die Adresse ein."},
    {"corvane::app::PortScanContext", "The range %1 ends before it starts.",
     "Der Bereich %1 endet, bevor er beginnt."},
    {"corvane::app::PortScanContext", "Well-known ports (1–1023)", "Bekannte Ports (1–1023)"},
    {"corvane::app::PortScanContext", "none open", "keiner offen"},
    {"corvane::app::PortScanModel", "%1 of %2", "%1 von %2"},
    {"corvane::app::PortScanModel", "Closed", "Geschlossen"},
    {"corvane::app::PortScanModel", "Destination unreachable", "Ziel nicht erreichbar"},
    {"corvane::app::PortScanModel", "Failed", "Fehlgeschlagen"},
    {"corvane::app::PortScanModel", "Open", "Offen"},
    {"corvane::app::PortScanModel", "The connect failed",
     "Der Verbindungsversuch ist fehlgeschlagen"},
    {"corvane::app::PortScanModel", "Timed out", "Timeout"},
    {"corvane::app::PortScanModel", "Unreachable", "Unerreichbar"},
    {"corvane::app::PortScanModel", "open", "offen"},
    {"PortScanOptions", "Delay", "Abstand"},
    {"PortScanOptions",
     "How long each port may take to answer. The system sends the SYN again after a second, so "
     "that a lost one doesn't hide an open port.",
     "Wie lange jeder Port für eine Antwort brauchen darf. Das System sendet das SYN nach einer "
     "Sekunde erneut, damit ein verlorenes keinen offenen Port verbirgt."},
    {"PortScanOptions",
     "How many ports are tried at once. A port that doesn't answer keeps its worker for the whole "
     "timeout, so more workers get through firewalled ports sooner.",
     "Wie viele Ports gleichzeitig versucht werden. Ein Port, der nicht antwortet, belegt seinen "
     "Worker für den ganzen Timeout; mit mehr Workern geht es durch Ports hinter Firewalls "
     "schneller."},
    {"PortScanOptions",
     "The scan's pace: one connect starts per delay, no faster than one per 5 ms",
     "Zeitabstand zwischen den Verbindungsversuchen. Alle 5 ms beginnt höchstens ein Versuch."},
    {"PortScanOptions", "Timeout", "Timeout"},
    {"PortScanOptions", "Workers", "Worker"},
    {"PortScanOptions", "connects at once", "Verbindungsversuche gleichzeitig"},
    {"PortScanOptions", "ms", "ms"},
    {"PortScanOptions", "ms between connects", "ms zwischen Verbindungsversuchen"},
    {"PortScanPage", "Port lists", "Portlisten"},
    {"PortScanPage", "Ports", "Ports"},
    {"PortScanPage", "Ports to scan: %1", "Zu scannende Ports: %1"},
    {"PortScanPage",
     "Ports, and ranges of them, separated by commas: e.g. 22, 80, 8000-8100. The button beside it "
     "has lists of them.",
     "Ports und Portbereiche, durch Kommas getrennt: z. B. 22, 80, 8000-8100. Die Schaltfläche "
     "daneben hat Listen davon."},
    {"PortScanPage", "e.g. 22, 80, 8000-8100", "z. B. 22, 80, 8000-8100"},
    {"PortScanList", "Ports", "Ports"},
    {"PortScanList", "Tested", "Getestet"},
    {"PortScanList", "Open", "Offen"},
    {"PortScanList", "Closed", "Geschlossen"},
    {"PortScanList", "Timed out", "Timeout"},
    {"PortScanList", "Unreachable", "Unerreichbar"},
    {"PortScanList", "Failed", "Fehlgeschlagen"},
    {"PortScanList",
     "Nothing answered: a firewall drops the connects, usually. Whether something listens behind "
     "it can't be told from here.",
     "Nichts hat geantwortet: Meist verwirft eine Firewall die Verbindungsversuche. Ob dahinter "
     "etwas lauscht, lässt sich von hier aus nicht sagen."},
    {"PortScanList",
     "An ICMP error came back instead of an answer: a firewall that rejects, usually, or no route "
     "to the host.",
     "Statt einer Antwort kam ein ICMP-Fehler zurück: meist von einer Firewall, die abweist, oder "
     "weil es keine Route zum Host gibt."},
    {"PortScanList", "%1 of %2", "%1 von %2"},
    {"PortScanList",
     "The service registered for this port. What really listens there may be something else.",
     "Der für diesen Port registrierte Dienst. Was dort wirklich lauscht, kann etwas anderes "
     "sein."},
    {"PortScanList", "open", "offen"},
    {"corvane::app::WifiContext", "%1 of %2 networks shown", "%1 von %2 WLANs"},
    {"corvane::app::WifiContext", "1 min", "1 min"},
    {"corvane::app::WifiContext", "10 s", "10 s"},
    {"corvane::app::WifiContext", "30 s", "30 s"},
    {"corvane::app::WifiContext", "5 s", "5 s"},
    {"corvane::app::WifiContext", "All adapters", "Alle Adapter"},
    {"corvane::app::WifiContext", "Could not read Wi-Fi adapters",
     "WLAN-Adapter konnten nicht gelesen werden"},
    {"corvane::app::WifiContext", "Last scan at %1", "Letzter Scan um %1"},
    {"corvane::app::WifiContext", "Last scan at %1; waiting for the next scan",
     "Letzter Scan um %1; warte auf den nächsten Scan"},
    {"corvane::app::WifiContext", "Location Services", "Ortungsdienste"},
    {"corvane::app::WifiContext", "Location permission is required to scan Wi-Fi.",
     "Zum Scannen von WLANs ist die Standortberechtigung nötig."},
    {"corvane::app::WifiContext", "No Wi-Fi adapter is available, or its radio is off.",
     "Kein WLAN-Adapter ist verfügbar, oder sein Funk ist aus."},
    {"corvane::app::WifiContext", "No networks found", "Keine WLANs gefunden"},
    {"corvane::app::WifiContext", "No networks match the filters",
     "Keine WLANs passen zu den Filtern"},
    {"corvane::app::WifiContext", "Reading Wi-Fi adapters…", "WLAN-Adapter werden gelesen…"},
    {"corvane::app::WifiContext", "Ready to scan", "Bereit zum Scannen"},
    {"corvane::app::WifiContext", "Scanning Wi-Fi…", "WLAN wird gescannt…"},
    {"corvane::app::WifiContext", "Scanning for nearby access points…",
     "Suche nach Access Points in der Nähe…"},
    {"corvane::app::WifiContext", "Select an access point to track its signal.",
     "Wählen Sie einen Access Point, um sein Signal zu verfolgen."},
    {"corvane::app::WifiContext", "Signal history: %1", "Signalverlauf: %1"},
    {"corvane::app::WifiContext", "Start a scan to see nearby Wi-Fi access points.",
     "Starten Sie einen Scan, um WLAN-Access-Points in der Nähe zu sehen."},
    {"corvane::app::WifiContext", "The Wi-Fi scan failed.", "Der WLAN-Scan ist fehlgeschlagen."},
    {"corvane::app::WifiContext", "The Wi-Fi scan timed out.",
     "Beim WLAN-Scan ist eine Zeitüberschreitung aufgetreten."},
    {"corvane::app::WifiContext", "The scan could not read nearby access points.",
     "Die Liste der Access Points in der Nähe konnte nicht gelesen werden."},
    {"corvane::app::WifiContext", "Waiting for Wi-Fi access or the next scan…",
     "Warte auf WLAN-Zugriff oder den nächsten Scan…"},
    {"corvane::app::WifiContext", "Wi-Fi access needs location permission.",
     "Für den WLAN-Zugriff ist die Standortberechtigung erforderlich."},
    {"corvane::app::WifiContext", "Wi-Fi adapters could not be listed. Start a scan to try again.",
     "Die WLAN-Adapter konnten nicht aufgelistet werden. Starten Sie einen Scan, um es erneut zu "
     "versuchen."},
    {"corvane::app::WifiContext", "Windows Settings > Privacy & security > Location",
     "Windows-Einstellungen unter Datenschutz und Sicherheit > Standort"},
    {"corvane::app::WifiModel", "Unavailable", "Nicht verfügbar"},
    {"corvane::app::WifiModel", "Unknown", "Unbekannt"},
    {"corvane::app::WifiModel", "%1 MHz", "%1 MHz"},
    {"corvane::app::WifiModel", "2.4 GHz", "2,4 GHz"},
    {"corvane::app::WifiModel", "5 GHz", "5 GHz"},
    {"corvane::app::WifiModel", "6 GHz", "6 GHz"},
    {"corvane::app::WifiModel", "%1 · %2 · %3 · Noise: %4", "%1 · %2 · %3 · Rauschen: %4"},
    {"corvane::app::WifiModel", "Access point", "Access Point"},
    {"corvane::app::WifiModel", "Wi-Fi Direct", "Wi-Fi Direct"},
    {"corvane::app::WifiModel", "Mesh", "Mesh"},
    {"corvane::app::WifiModel", "Ad hoc", "Ad-hoc"},
    {"corvane::app::WifiModel", "Hidden or unavailable SSID",
     "Versteckte oder nicht verfügbare SSID"},
    {"corvane::app::WifiModel", "SSID bytes: %1", "SSID-Bytes: %1"},
    {"corvane::app::WifiModel", "Open", "Offen"},
    {"corvane::app::WifiModel", "Protected (unknown)", "Geschützt (unbekannt)"},
    {"corvane::app::WifiModel", "WPA (unknown)", "WPA (unbekannt)"},
    {"corvane::app::WifiModel", "RSN (unknown)", "RSN (unbekannt)"},
    {"corvane::app::WifiModel", "%1 (connected)", "%1 (verbunden)"},
    {"WifiPage", "Channels", "Kanäle"},
    {"WifiPage", "Signal history", "Signalverlauf"},
    {"WifiPage", "Primary channel and signal strength; markers do not measure channel occupancy.",
     "Primärkanal und Signalstärke; die Markierungen messen nicht die Kanalauslastung."},
    {"WifiPage", "All bands", "Alle Bänder"},
    {"WifiPage", "2.4 GHz", "2,4 GHz"},
    {"WifiPage", "5 GHz", "5 GHz"},
    {"WifiPage", "6 GHz", "6 GHz"},
    {"WifiPage", "All types", "Alle Typen"},
    {"WifiPage", "Access points", "Access Points"},
    {"WifiPage", "Wi-Fi Direct", "Wi-Fi Direct"},
    {"WifiPage", "Ad hoc", "Ad-hoc"},
    {"WifiPage", "Mesh", "Mesh"},
    {"WifiPage", "Repeat", "Wiederholen"},
    {"WifiPage", "Interval", "Intervall"},
    {"WifiPage", "Scan", "Scannen"},
    {"WifiPage", "Stop", "Stoppen"},
    {"WifiPage", "Show chart", "Als Diagramm"},
    {"WifiPage", "Show list", "Als Liste"},
    {"WifiPage", "Network / BSSID", "Netzwerk / BSSID"},
    {"WifiPage", "Type", "Typ"},
    {"WifiPage", "Signal", "Signal"},
    {"WifiPage", "Band", "Band"},
    {"WifiPage", "Channel", "Kanal"},
    {"WifiPage", "Width", "Breite"},
    {"WifiPage", "Security", "Sicherheit"},
    {"WifiPage", "%1 (connected)", "%1 (verbunden)"},
    {"WifiPage", "Export Signal History as CSV…", "Signalverlauf als CSV exportieren…"},
    {"WifiPage", "Export Plot as Image…", "Diagramm als Bild exportieren…"},
    {"PathMtuList", "#", "#"},
    {"PathMtuList", "Time", "Zeit"},
    {"PathMtuList", "Bytes", "Bytes"},
    {"PathMtuList", "Response", "Antwort"},
    {"PathMtuList", "RTT", "RTT"},
    {"corvane::app::PortScanContext",
     "Ports|Tested / service|Open|Closed|Timed out|Unreachable|Failed",
     "Ports|Getestet / Dienst|Offen|Geschlossen|Timeout|Unerreichbar|Fehlgeschlagen"},
    {"corvane::app::WifiContext", "Network|Type|Signal|Band|Channel|Width|Security",
     "Netzwerk|Typ|Signal|Band|Kanal|Breite|Sicherheit"},
    {"corvane::app::WifiPlot", "2.4 GHz", "2,4 GHz"},
    {"corvane::app::WifiPlot", "5 GHz", "5 GHz"},
    {"corvane::app::WifiPlot", "6 GHz", "6 GHz"},
    {"PathMtuPage",
     "How often a size that gets no answer is tried before it counts as too big: an echo request "
     "may be lost on the way, which says nothing of its size.",
     "Wie oft eine Größe ohne Antwort versucht wird, bevor sie als zu groß gilt: Eine "
     "Echoanforderung kann unterwegs verloren gehen, was nichts über ihre Größe aussagt."},
    {"PathMtuPage", "Host name or IP address, e.g. example.com, 192.0.2.1 or 2001:db8::1",
     "Hostname oder IP-Adresse, z. B. example.com, 192.0.2.1 oder 2001:db8::1"},
    {"PortScanPage", "Host name or IP address, e.g. server.example.com, 192.0.2.1 or 2001:db8::1",
     "Hostname oder IP-Adresse, z. B. server.example.com, 192.0.2.1 oder 2001:db8::1"},
};

} // namespace

class GermanTextsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(german.load(QStringLiteral(":/i18n/corvane_de.qm")));
        QCoreApplication::installTranslator(&german);
    }

    void catalogueHasTheText_data() {
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("expected");
        for (const GermanText& text : kGermanTexts)
            QTest::addRow("%s: %s", text.context, text.english)
                << QString::fromUtf8(text.context) << QString::fromUtf8(text.english)
                << QString::fromUtf8(text.german);
    }

    void catalogueHasTheText() {
        QFETCH(QString, context);
        QFETCH(QString, english);
        QFETCH(QString, expected);
        QCOMPARE(
            QCoreApplication::translate(context.toUtf8().constData(), english.toUtf8().constData()),
            expected);
    }

private:
    QTranslator german;
};

QTEST_GUILESS_MAIN(GermanTextsTest)
#include "german_texts_test.moc"
