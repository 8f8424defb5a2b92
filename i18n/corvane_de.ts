<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>AboutDialog</name>
    <message>
        <location filename="../qml/AboutDialog.qml" line="42"/>
        <source>About corvane</source>
        <translation>Über corvane</translation>
    </message>
    <message>
        <location filename="../qml/AboutDialog.qml" line="61"/>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <location filename="../qml/AboutDialog.qml" line="68"/>
        <source>Built for</source>
        <translation>Erstellt für</translation>
    </message>
    <message>
        <location filename="../qml/AboutDialog.qml" line="75"/>
        <source>System</source>
        <translation>System</translation>
    </message>
    <message>
        <location filename="../qml/AboutDialog.qml" line="98"/>
        <source>Copyright © 2026 The corvane developers.</source>
        <translation>Copyright © 2026 Die corvane-Entwickler.</translation>
    </message>
    <message>
        <location filename="../qml/AboutDialog.qml" line="110"/>
        <source>corvane uses Qt under the &lt;a href=&quot;%1&quot;&gt;LGPLv3&lt;/a&gt;; its licence texts are among the &lt;a href=&quot;licenses&quot;&gt;GPLv3, LGPLv3 and third-party notices&lt;/a&gt;. %2</source>
        <translation>corvane nutzt Qt unter der &lt;a href=&quot;%1&quot;&gt;LGPLv3&lt;/a&gt;; deren Lizenztexte stehen bei den &lt;a href=&quot;licenses&quot;&gt;Hinweisen zu GPLv3, LGPLv3 und Software Dritter&lt;/a&gt;. %2</translation>
    </message>
    <message>
        <location filename="../qml/AboutDialog.qml" line="134"/>
        <source>No file browser could open the notices. They are in this folder:</source>
        <translation>Kein Dateibrowser konnte die Hinweise öffnen. Sie liegen in diesem Ordner:</translation>
    </message>
    <message>
        <location filename="../qml/AboutDialog.qml" line="150"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>AppMenuButton</name>
    <message>
        <location filename="../qml/AppMenuButton.qml" line="46"/>
        <source>Menu</source>
        <translation>Menü</translation>
    </message>
    <message>
        <location filename="../qml/AppMenuButton.qml" line="109"/>
        <source>New &amp;Tab</source>
        <translation>Neuer &amp;Tab</translation>
    </message>
    <message>
        <location filename="../qml/AppMenuButton.qml" line="115"/>
        <source>&amp;New Window</source>
        <translation>&amp;Neues Fenster</translation>
    </message>
    <message>
        <location filename="../qml/AppMenuButton.qml" line="129"/>
        <source>Copy Results as Text</source>
        <translation>Ergebnisse als Text kopieren</translation>
    </message>
    <message>
        <location filename="../qml/AppMenuButton.qml" line="135"/>
        <source>Export Results as Text…</source>
        <translation>Ergebnisse als Text exportieren…</translation>
    </message>
    <message>
        <location filename="../qml/AppMenuButton.qml" line="141"/>
        <source>&amp;Copy Results as CSV</source>
        <translation>Ergebnisse als CSV &amp;kopieren</translation>
    </message>
    <message>
        <location filename="../qml/AppMenuButton.qml" line="148"/>
        <source>&amp;Export Results as CSV…</source>
        <translation>Ergebnisse als CSV &amp;exportieren…</translation>
    </message>
    <message>
        <location filename="../qml/AppMenuButton.qml" line="158"/>
        <source>Lan&amp;guage…</source>
        <translation>&amp;Sprache…</translation>
    </message>
    <message>
        <location filename="../qml/AppMenuButton.qml" line="163"/>
        <source>&amp;About corvane</source>
        <translation>&amp;Über corvane</translation>
    </message>
    <message>
        <location filename="../qml/AppMenuButton.qml" line="172"/>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <location filename="../qml/AppMenuButton.qml" line="180"/>
        <source>&amp;Quit</source>
        <translation>&amp;Beenden</translation>
    </message>
</context>
<context>
    <name>ExportDialog</name>
    <message>
        <location filename="../qml/ExportDialog.qml" line="28"/>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <location filename="../qml/ExportDialog.qml" line="37"/>
        <source>Export Results as Text</source>
        <translation>Ergebnisse als Text exportieren</translation>
    </message>
    <message>
        <location filename="../qml/ExportDialog.qml" line="38"/>
        <source>Text files (*.txt)</source>
        <translation>Textdateien (*.txt)</translation>
    </message>
    <message>
        <location filename="../qml/ExportDialog.qml" line="38"/>
        <location filename="../qml/ExportDialog.qml" line="62"/>
        <location filename="../qml/ExportDialog.qml" line="74"/>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <location filename="../qml/ExportDialog.qml" line="48"/>
        <source>Export Results as CSV</source>
        <translation>Ergebnisse als CSV exportieren</translation>
    </message>
    <message>
        <location filename="../qml/ExportDialog.qml" line="55"/>
        <source>Export Signal History as CSV</source>
        <translation>Signalverlauf als CSV exportieren</translation>
    </message>
    <message>
        <location filename="../qml/ExportDialog.qml" line="62"/>
        <source>CSV files (*.csv)</source>
        <translation>CSV-Dateien (*.csv)</translation>
    </message>
    <message>
        <location filename="../qml/ExportDialog.qml" line="72"/>
        <source>Export Plot as Image</source>
        <translation>Diagramm als Bild exportieren</translation>
    </message>
    <message>
        <location filename="../qml/ExportDialog.qml" line="73"/>
        <source>PNG images (*.png)</source>
        <translation>PNG-Bilder (*.png)</translation>
    </message>
    <message>
        <location filename="../qml/ExportDialog.qml" line="73"/>
        <source>JPEG images (*.jpg *.jpeg)</source>
        <translation>JPEG-Bilder (*.jpg *.jpeg)</translation>
    </message>
    <message>
        <location filename="../qml/ExportDialog.qml" line="121"/>
        <source>Nothing was saved: the tab with these results was closed.</source>
        <translation>Nichts wurde gespeichert: Der Tab mit diesen Ergebnissen wurde geschlossen.</translation>
    </message>
    <message>
        <location filename="../qml/ExportDialog.qml" line="147"/>
        <source>Replace the existing file?</source>
        <translation>Die vorhandene Datei ersetzen?</translation>
    </message>
    <message>
        <location filename="../qml/ExportDialog.qml" line="154"/>
        <source>%1 already exists. Replacing it overwrites its contents.</source>
        <translation>%1 ist bereits vorhanden. Beim Ersetzen wird ihr Inhalt überschrieben.</translation>
    </message>
    <message>
        <location filename="../qml/ExportDialog.qml" line="161"/>
        <source>Replace</source>
        <translation>Ersetzen</translation>
    </message>
    <message>
        <location filename="../qml/ExportDialog.qml" line="166"/>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <location filename="../qml/ExportDialog.qml" line="187"/>
        <source>Export failed</source>
        <translation>Export fehlgeschlagen</translation>
    </message>
    <message>
        <location filename="../qml/ExportDialog.qml" line="201"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>LanguageDialog</name>
    <message>
        <location filename="../qml/LanguageDialog.qml" line="24"/>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <location filename="../qml/LanguageDialog.qml" line="46"/>
        <source>System language (%1)</source>
        <translation>Systemsprache (%1)</translation>
    </message>
    <message>
        <location filename="../qml/LanguageDialog.qml" line="63"/>
        <source>corvane changes its language when it starts again.</source>
        <translation>corvane wechselt die Sprache beim nächsten Start.</translation>
    </message>
    <message>
        <location filename="../qml/LanguageDialog.qml" line="71"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location filename="../qml/LanguageDialog.qml" line="76"/>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>Main</name>
    <message>
        <location filename="../qml/Main.qml" line="19"/>
        <source>%1 – corvane</source>
        <translation>%1 – corvane</translation>
    </message>
    <message>
        <location filename="../qml/Main.qml" line="119"/>
        <source>New tab</source>
        <translation>Neuer Tab</translation>
    </message>
    <message>
        <location filename="../qml/Main.qml" line="193"/>
        <source>Ready</source>
        <translation>Bereit</translation>
    </message>
    <message>
        <location filename="../qml/Main.qml" line="204"/>
        <source>1 more tab at work</source>
        <translation>1 weiterer Tab arbeitet</translation>
    </message>
    <message>
        <location filename="../qml/Main.qml" line="205"/>
        <source>%1 more tabs at work</source>
        <translation>%1 weitere Tabs arbeiten</translation>
    </message>
</context>
<context>
    <name>PathMtuList</name>
    <message>
        <source>#</source>
        <translation>#</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Zeit</translation>
    </message>
    <message>
        <source>Bytes</source>
        <translation>Bytes</translation>
    </message>
    <message>
        <source>Response</source>
        <translation>Antwort</translation>
    </message>
    <message>
        <source>RTT</source>
        <translation>RTT</translation>
    </message>
</context>
<context>
    <name>PathMtuPage</name>
    <message>
        <source>Host name or IP address, e.g. example.com, 192.0.2.1 or 2001:db8::1</source>
        <translation>Hostname oder IP-Adresse, z. B. example.com, 192.0.2.1 oder 2001:db8::1</translation>
    </message>
    <message>
        <source>IPv4</source>
        <translation>IPv4</translation>
    </message>
    <message>
        <source>IPv6</source>
        <translation>IPv6</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Starten</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stoppen</translation>
    </message>
    <message>
        <source>Advanced options</source>
        <translation>Erweiterte Optionen</translation>
    </message>
    <message>
        <source>Reset to defaults</source>
        <translation>Auf Standardwerte zurücksetzen</translation>
    </message>
    <message>
        <source>Puts the advanced options back to their defaults</source>
        <translation>Setzt die erweiterten Optionen auf ihre Standardwerte zurück</translation>
    </message>
    <message>
        <source>Interval</source>
        <translation>Intervall</translation>
    </message>
    <message>
        <source>Timeout</source>
        <translation>Timeout</translation>
    </message>
    <message>
        <source>Tries per size</source>
        <translation>Versuche pro Größe</translation>
    </message>
    <message>
        <source>ms</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>How often a size that gets no answer is tried before it counts as too big: an echo request may be lost on the way, which says nothing of its size.</source>
        <translation>Wie oft eine Größe ohne Antwort versucht wird, bevor sie als zu groß gilt: Eine Echoanforderung kann unterwegs verloren gehen, was nichts über ihre Größe aussagt.</translation>
    </message>
</context>
<context>
    <name>PlaceholderPage</name>
    <message>
        <location filename="../qml/PlaceholderPage.qml" line="14"/>
        <source>%1 is not implemented yet.</source>
        <translation>%1 ist noch nicht umgesetzt.</translation>
    </message>
</context>
<context>
    <name>PortScanList</name>
    <message>
        <source>Ports</source>
        <translation>Ports</translation>
    </message>
    <message>
        <source>Tested</source>
        <translation>Getestet</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Offen</translation>
    </message>
    <message>
        <source>Closed</source>
        <translation>Geschlossen</translation>
    </message>
    <message>
        <source>Timed out</source>
        <translation>Timeout</translation>
    </message>
    <message>
        <source>Unreachable</source>
        <translation>Unerreichbar</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Fehlgeschlagen</translation>
    </message>
    <message>
        <source>Nothing answered: a firewall drops the connects, usually. Whether something listens behind it can&apos;t be told from here.</source>
        <translation>Nichts hat geantwortet: Meist verwirft eine Firewall die Verbindungsversuche. Ob dahinter etwas lauscht, lässt sich von hier aus nicht sagen.</translation>
    </message>
    <message>
        <source>An ICMP error came back instead of an answer: a firewall that rejects, usually, or no route to the host.</source>
        <translation>Statt einer Antwort kam ein ICMP-Fehler zurück: meist von einer Firewall, die abweist, oder weil es keine Route zum Host gibt.</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 von %2</translation>
    </message>
    <message>
        <source>The service registered for this port. What really listens there may be something else.</source>
        <translation>Der für diesen Port registrierte Dienst. Was dort wirklich lauscht, kann etwas anderes sein.</translation>
    </message>
    <message>
        <source>open</source>
        <translation>offen</translation>
    </message>
</context>
<context>
    <name>PortScanOptions</name>
    <message>
        <source>Advanced options</source>
        <translation>Erweiterte Optionen</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation>Abstand</translation>
    </message>
    <message>
        <source>How long each port may take to answer. The system sends the SYN again after a second, so that a lost one doesn&apos;t hide an open port.</source>
        <translation>Wie lange jeder Port für eine Antwort brauchen darf. Das System sendet das SYN nach einer Sekunde erneut, damit ein verlorenes keinen offenen Port verbirgt.</translation>
    </message>
    <message>
        <source>How many ports are tried at once. A port that doesn&apos;t answer keeps its worker for the whole timeout, so more workers get through firewalled ports sooner.</source>
        <translation>Wie viele Ports gleichzeitig versucht werden. Ein Port, der nicht antwortet, belegt seinen Worker für den ganzen Timeout; mit mehr Workern geht es durch Ports hinter Firewalls schneller.</translation>
    </message>
    <message>
        <source>Puts the advanced options back to their defaults</source>
        <translation>Setzt die erweiterten Optionen auf ihre Standardwerte zurück</translation>
    </message>
    <message>
        <source>Reset to defaults</source>
        <translation>Auf Standardwerte zurücksetzen</translation>
    </message>
    <message>
        <source>The scan&apos;s pace: one connect starts per delay, no faster than one per 5 ms</source>
        <translation>Zeitabstand zwischen den Verbindungsversuchen. Alle 5 ms beginnt höchstens ein Versuch.</translation>
    </message>
    <message>
        <source>Timeout</source>
        <translation>Timeout</translation>
    </message>
    <message>
        <source>Workers</source>
        <translation>Worker</translation>
    </message>
    <message>
        <source>connects at once</source>
        <translation>Verbindungsversuche gleichzeitig</translation>
    </message>
    <message>
        <source>ms</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>ms between connects</source>
        <translation>ms zwischen Verbindungsversuchen</translation>
    </message>
</context>
<context>
    <name>PortScanPage</name>
    <message>
        <source>Host name or IP address, e.g. server.example.com, 192.0.2.1 or 2001:db8::1</source>
        <translation>Hostname oder IP-Adresse, z. B. server.example.com, 192.0.2.1 oder 2001:db8::1</translation>
    </message>
    <message>
        <source>IPv4</source>
        <translation>IPv4</translation>
    </message>
    <message>
        <source>IPv6</source>
        <translation>IPv6</translation>
    </message>
    <message>
        <source>Port lists</source>
        <translation>Portlisten</translation>
    </message>
    <message>
        <source>Ports</source>
        <translation>Ports</translation>
    </message>
    <message>
        <source>Ports to scan: %1</source>
        <translation>Zu scannende Ports: %1</translation>
    </message>
    <message>
        <source>Ports, and ranges of them, separated by commas: e.g. 22, 80, 8000-8100. The button beside it has lists of them.</source>
        <translation>Ports und Portbereiche, durch Kommas getrennt: z. B. 22, 80, 8000-8100. Die Schaltfläche daneben hat Listen davon.</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Starten</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stoppen</translation>
    </message>
    <message>
        <source>e.g. 22, 80, 8000-8100</source>
        <translation>z. B. 22, 80, 8000-8100</translation>
    </message>
</context>
<context>
    <name>ResultMenu</name>
    <message>
        <location filename="../qml/ResultMenu.qml" line="50"/>
        <source>Copy Address</source>
        <translation>Adresse kopieren</translation>
    </message>
    <message>
        <location filename="../qml/ResultMenu.qml" line="57"/>
        <source>Copy Cell</source>
        <translation>Zelle kopieren</translation>
    </message>
    <message>
        <location filename="../qml/ResultMenu.qml" line="68"/>
        <source>Copy Row</source>
        <translation>Zeile kopieren</translation>
    </message>
    <message>
        <location filename="../qml/ResultMenu.qml" line="75"/>
        <source>Copy Column</source>
        <translation>Spalte kopieren</translation>
    </message>
    <message>
        <location filename="../qml/ResultMenu.qml" line="85"/>
        <source>Copy All as Text</source>
        <translation>Alles als Text kopieren</translation>
    </message>
    <message>
        <location filename="../qml/ResultMenu.qml" line="91"/>
        <source>Export Text…</source>
        <translation>Text exportieren…</translation>
    </message>
    <message>
        <location filename="../qml/ResultMenu.qml" line="97"/>
        <source>Copy All as CSV</source>
        <translation>Alles als CSV kopieren</translation>
    </message>
    <message>
        <location filename="../qml/ResultMenu.qml" line="103"/>
        <source>Export CSV…</source>
        <translation>CSV exportieren…</translation>
    </message>
</context>
<context>
    <name>RttOverviewStrip</name>
    <message>
        <location filename="../qml/RttOverviewStrip.qml" line="24"/>
        <source>Drag the frame to move the plot&apos;s view, and its edges to zoom it; the mouse wheel zooms too. Double-click here to see all probes, on the plot to go back to the latest.</source>
        <translation>Ziehen Sie den Rahmen, um den Ausschnitt des Diagramms zu verschieben, und seine Kanten, um ihn zu zoomen; auch das Mausrad zoomt. Doppelklicken Sie hier, um alle Proben zu sehen, und auf das Diagramm, um zu den neuesten zurückzukehren.</translation>
    </message>
</context>
<context>
    <name>StartPage</name>
    <message>
        <location filename="../qml/StartPage.qml" line="119"/>
        <source>Diagnosis &amp; Reachability</source>
        <translation>Diagnose &amp; Erreichbarkeit</translation>
    </message>
    <message>
        <location filename="../qml/StartPage.qml" line="125"/>
        <source>Computer &amp; Local Network</source>
        <translation>Computer &amp; lokales Netz</translation>
    </message>
    <message>
        <location filename="../qml/StartPage.qml" line="131"/>
        <source>Names &amp; Services</source>
        <translation>Namen &amp; Dienste</translation>
    </message>
    <message>
        <location filename="../qml/StartPage.qml" line="152"/>
        <source>corvane %1 is available.</source>
        <translation>corvane %1 ist verfügbar.</translation>
    </message>
    <message>
        <location filename="../qml/StartPage.qml" line="157"/>
        <source>Download</source>
        <translation>Herunterladen</translation>
    </message>
</context>
<context>
    <name>TabScrollButtons</name>
    <message>
        <location filename="../qml/TabScrollButtons.qml" line="44"/>
        <source>Scroll tabs back</source>
        <translation>Tabs zurückblättern</translation>
    </message>
    <message>
        <location filename="../qml/TabScrollButtons.qml" line="51"/>
        <source>Scroll tabs forward</source>
        <translation>Tabs vorblättern</translation>
    </message>
</context>
<context>
    <name>TargetField</name>
    <message>
        <location filename="../qml/TargetField.qml" line="137"/>
        <source>Earlier targets</source>
        <translation>Frühere Ziele</translation>
    </message>
    <message>
        <location filename="../qml/TargetField.qml" line="223"/>
        <location filename="../qml/TargetField.qml" line="224"/>
        <source>Forget this entry</source>
        <translation>Diesen Eintrag vergessen</translation>
    </message>
</context>
<context>
    <name>ToolTabButton</name>
    <message>
        <location filename="../qml/ToolTabButton.qml" line="80"/>
        <source>Move to New Window</source>
        <translation>In neues Fenster verschieben</translation>
    </message>
    <message>
        <location filename="../qml/ToolTabButton.qml" line="88"/>
        <source>Close Tab</source>
        <translation>Tab schließen</translation>
    </message>
    <message>
        <location filename="../qml/ToolTabButton.qml" line="93"/>
        <source>Close Other Tabs</source>
        <translation>Andere Tabs schließen</translation>
    </message>
    <message>
        <location filename="../qml/ToolTabButton.qml" line="143"/>
        <location filename="../qml/ToolTabButton.qml" line="144"/>
        <source>Close tab</source>
        <translation>Tab schließen</translation>
    </message>
</context>
<context>
    <name>TraceHopList</name>
    <message>
        <source>#</source>
        <translation>#</translation>
    </message>
    <message>
        <source>Host</source>
        <translation>Host</translation>
    </message>
    <message>
        <source>Loss</source>
        <translation>Verlust</translation>
    </message>
    <message>
        <source>No Reply</source>
        <translation>Keine Antwort</translation>
    </message>
    <message>
        <source>Rounds</source>
        <translation>Runden</translation>
    </message>
    <message>
        <source>Last</source>
        <translation>Letzte</translation>
    </message>
    <message>
        <source>Avg</source>
        <translation>Mittel</translation>
    </message>
    <message>
        <source>Best</source>
        <translation>Minimum</translation>
    </message>
    <message>
        <source>Worst</source>
        <translation>Maximum</translation>
    </message>
    <message>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>+%1</source>
        <translation>+%1</translation>
    </message>
    <message>
        <source>A round counts as lost if all 3 attempts
at this hop go unanswered.</source>
        <translation>Bleiben alle 3 Versuche an diesem Hop ohne Antwort,
zählt die Runde als verloren.</translation>
    </message>
    <message>
        <source>Unanswered ICMP probes as a share of all attempts, including retries.</source>
        <translation>Anteil unbeantworteter ICMP-Anfragen an allen Versuchen einschließlich Wiederholungen.</translation>
    </message>
    <message>
        <source>Rounds lost: %1 of %2</source>
        <translation>Verlorene Runden: %1 von %2</translation>
    </message>
    <message>
        <source>Later hops lose less. This router may limit its replies.</source>
        <translation>Spätere Hops zeigen weniger Verlust. Dieser Router begrenzt möglicherweise seine Antworten.</translation>
    </message>
</context>
<context>
    <name>TraceOptions</name>
    <message>
        <source>Advanced options</source>
        <translation>Erweiterte Optionen</translation>
    </message>
    <message>
        <source>Reset to defaults</source>
        <translation>Auf Standardwerte zurücksetzen</translation>
    </message>
    <message>
        <source>Puts the advanced options back to their defaults</source>
        <translation>Setzt die erweiterten Optionen auf ihre Standardwerte zurück</translation>
    </message>
    <message>
        <source>Max hops</source>
        <translation>Max. Hops</translation>
    </message>
    <message>
        <source>Stop after</source>
        <translation>Anhalten nach</translation>
    </message>
    <message>
        <source>rounds</source>
        <translation>Runden</translation>
    </message>
    <message>
        <source>Interval</source>
        <translation>Intervall</translation>
    </message>
    <message>
        <source>ms between probes</source>
        <translation>ms zwischen Anfragen</translation>
    </message>
    <message>
        <source>Timeout</source>
        <translation>Timeout</translation>
    </message>
    <message>
        <source>ms</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>Payload</source>
        <translation>Nutzlast</translation>
    </message>
    <message>
        <source>bytes</source>
        <translation>Bytes</translation>
    </message>
    <message>
        <source>Look up host names</source>
        <translation>Hostnamen auflösen</translation>
    </message>
</context>
<context>
    <name>TracePage</name>
    <message>
        <source>Host name or IP address, e.g. example.com, 192.0.2.1 or 2001:db8::1</source>
        <translation>Hostname oder IP-Adresse, z. B. example.com, 192.0.2.1 oder 2001:db8::1</translation>
    </message>
    <message>
        <source>IPv4</source>
        <translation>IPv4</translation>
    </message>
    <message>
        <source>IPv6</source>
        <translation>IPv6</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Starten</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stoppen</translation>
    </message>
    <message>
        <source>Export Plot as Image…</source>
        <translation>Diagramm als Bild exportieren…</translation>
    </message>
</context>
<context>
    <name>WhoisPage</name>
    <message>
        <source>Domain name, IP address or AS number, e.g. example.com, 192.0.2.1 or AS64496</source>
        <translation>Domainname, IP-Adresse oder AS-Nummer, z. B. example.com, 192.0.2.1 oder AS64496</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stoppen</translation>
    </message>
    <message>
        <source>Look up</source>
        <translation>Abfragen</translation>
    </message>
    <message>
        <source>Copy Selected Text</source>
        <translation>Markierten Text kopieren</translation>
    </message>
    <message>
        <source>Copy All Text</source>
        <translation>Gesamten Text kopieren</translation>
    </message>
</context>
<context>
    <name>WindowButtons</name>
    <message>
        <location filename="../qml/WindowButtons.qml" line="63"/>
        <source>Minimize</source>
        <translation>Minimieren</translation>
    </message>
    <message>
        <location filename="../qml/WindowButtons.qml" line="70"/>
        <source>Restore Down</source>
        <translation>Verkleinern</translation>
    </message>
    <message>
        <location filename="../qml/WindowButtons.qml" line="70"/>
        <source>Maximize</source>
        <translation>Maximieren</translation>
    </message>
    <message>
        <location filename="../qml/WindowButtons.qml" line="78"/>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>corvane::app::DnsContext</name>
    <message>
        <location filename="../app/dns/dns_context.cpp" line="92"/>
        <source>A name has no spaces; write \032 for one within a label.</source>
        <translation>Ein Name enthält keine Leerzeichen; schreiben Sie \032 für eines innerhalb eines Labels.</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context.cpp" line="98"/>
        <source>Not a valid domain name: labels have 1 to 63 characters, the whole name at most 253.</source>
        <translation>Kein gültiger Domainname: Labels haben 1 bis 63 Zeichen, der ganze Name höchstens 253.</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context.cpp" line="121"/>
        <source>Not a record type: %1. Types have names like TLSA, or are TYPE and a number.</source>
        <translation>Kein Eintragstyp: %1. Typen haben Namen wie TLSA oder sind TYPE und eine Zahl.</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context.cpp" line="152"/>
        <source>Not a valid port: ports go from 1 to 65535.</source>
        <translation>Kein gültiger Port: Ports reichen von 1 bis 65535.</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context.cpp" line="153"/>
        <source>Not a valid server: a host name or an IP address, e.g. 192.0.2.53, with a port if it&apos;s not 53, e.g. [2001:db8::53]:5353.</source>
        <translation>Kein gültiger Server: ein Hostname oder eine IP-Adresse, z. B. 192.0.2.53, mit einem Port, wenn er nicht 53 ist, z. B. [2001:db8::53]:5353.</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context.cpp" line="493"/>
        <source>%1 answered %2.</source>
        <translation>%1 antwortete %2.</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context.cpp" line="529"/>
        <source>The response is truncated (TC): records may be missing. Over TCP, they&apos;d all fit.</source>
        <translation>Die Antwort ist gekürzt (TC): Einträge können fehlen. Über TCP würden alle passen.</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context.cpp" line="532"/>
        <source>%1 bytes followed the message; they were left out.</source>
        <translation>Der Nachricht folgten %1 Byte; sie wurden weggelassen.</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context.cpp" line="535"/>
        <source>The response&apos;s EDNS options are malformed: only those before the bad one are shown.</source>
        <translation>Die EDNS-Optionen der Antwort sind fehlerhaft: Nur die vor der fehlerhaften werden gezeigt.</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context.cpp" line="542"/>
        <source>Some records&apos; data doesn&apos;t fit their type: it&apos;s shown as it came, in the generic format of RFC 3597.</source>
        <translation>Die Daten einiger Einträge passen nicht zu ihrem Typ: Sie werden so gezeigt, wie sie kamen, im allgemeinen Format von RFC 3597.</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context.cpp" line="552"/>
        <source>%1 didn&apos;t answer over %2 within %3 ms.</source>
        <translation>%1 hat über %2 nicht innerhalb von %3 ms geantwortet.</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context.cpp" line="556"/>
        <source>%1 refused over %2: nothing listens on port %3 there.</source>
        <translation>%1 hat über %2 abgelehnt: Dort lauscht nichts auf Port %3.</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context.cpp" line="560"/>
        <source>Couldn&apos;t ask %1 over %2: %3</source>
        <translation>%1 konnte über %2 nicht gefragt werden: %3</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context.cpp" line="563"/>
        <source>The response from %1 over UDP was truncated; asking again over TCP.</source>
        <translation>Die Antwort von %1 über UDP war gekürzt; es wird erneut über TCP gefragt.</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context.cpp" line="566"/>
        <source>%1 sent a response that isn&apos;t to this query; it doesn&apos;t count.</source>
        <translation>%1 hat eine Antwort geschickt, die nicht zu dieser Anfrage gehört; sie zählt nicht.</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context.cpp" line="568"/>
        <source>%1 sent a malformed response: %2</source>
        <translation>%1 hat eine fehlerhafte Antwort geschickt: %2</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context.cpp" line="575"/>
        <source>No answer from %1.</source>
        <translation>Keine Antwort von %1.</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context.cpp" line="576"/>
        <source>None of the servers answered.</source>
        <translation>Keiner der Server hat geantwortet.</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context.cpp" line="585"/>
        <source>The server %1 doesn&apos;t resolve: there&apos;s no such host.</source>
        <translation>Der Server %1 lässt sich nicht auflösen: Diesen Host gibt es nicht.</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context.cpp" line="587"/>
        <source>The server %1 has no address.</source>
        <translation>Der Server %1 hat keine Adresse.</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context.cpp" line="589"/>
        <source>Couldn&apos;t resolve the server %1 right now: %2</source>
        <translation>Der Server %1 konnte gerade nicht aufgelöst werden: %2</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context.cpp" line="591"/>
        <source>Couldn&apos;t resolve the server %1: %2</source>
        <translation>Der Server %1 konnte nicht aufgelöst werden: %2</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context.cpp" line="594"/>
        <source>The system has no DNS servers set up: enter a server to ask.</source>
        <translation>Im System sind keine DNS-Server eingerichtet: Geben Sie einen Server an, der gefragt werden soll.</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context.cpp" line="765"/>
        <source>%1 of the zone %2</source>
        <translation>%1 der Zone %2</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context_texts.cpp" line="79"/>
        <source>All (%1)</source>
        <translation>Alle (%1)</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context_texts.cpp" line="84"/>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context_texts.cpp" line="109"/>
        <source>Asking %1 over %2…</source>
        <translation>%1 wird über %2 gefragt…</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context_texts.cpp" line="110"/>
        <source>Asking %1 over %2, try %3 of %4…</source>
        <translation>%1 wird über %2 gefragt, Versuch %3 von %4…</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context_texts.cpp" line="116"/>
        <source>Asking %1: %2 of %3 queries done…</source>
        <translation>%1 wird gefragt: %2 von %3 Anfragen erledigt…</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context_texts.cpp" line="120"/>
        <source>Asking %1: %2 of %3 types done…</source>
        <translation>%1 wird gefragt: %2 von %3 Typen erledigt…</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context_texts.cpp" line="123"/>
        <source>Resolving the server %1…</source>
        <translation>Der Server %1 wird aufgelöst…</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context_texts.cpp" line="124"/>
        <source>Asking…</source>
        <translation>Anfrage läuft…</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context_texts.cpp" line="143"/>
        <source>Answers: %1 · %2 ms from %3 over %4 · %5 bytes</source>
        <translation>Antworten: %1 · %2 ms von %3 über %4 · %5 Byte</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context_texts.cpp" line="161"/>
        <source>from %1 over %2</source>
        <translation>von %1 über %2</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context_texts.cpp" line="161"/>
        <source> and </source>
        <translation> und </translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context_texts.cpp" line="162"/>
        <source>from %1 servers</source>
        <translation>von %1 Servern</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context_texts.cpp" line="168"/>
        <source>Records: %1 · Types: %2 of %3 · %4</source>
        <translation>Einträge: %1 · Typen: %2 von %3 · %4</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context_texts.cpp" line="173"/>
        <source>Records: %1 · Types: %2 of %3 · %4 ms · %5</source>
        <translation>Einträge: %1 · Typen: %2 von %3 · %4 ms · %5</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context_texts.cpp" line="184"/>
        <source>Flags: %1 · ID %2</source>
        <translation>Flags: %1 · ID %2</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context_texts.cpp" line="185"/>
        <source> · Opcode %1</source>
        <translation> · Opcode %1</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context_texts.cpp" line="193"/>
        <source>No EDNS in the response</source>
        <translation>Kein EDNS in der Antwort</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context_texts.cpp" line="194"/>
        <source>EDNS %1</source>
        <translation>EDNS %1</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context_texts.cpp" line="194"/>
        <source>UDP %1</source>
        <translation>UDP %1</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context_texts.cpp" line="208"/>
        <source>%1 %2, %3 types</source>
        <translation>%1 %2, %3 Typen</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context_texts.cpp" line="226"/>
        <source>%1 itself has no records of: %2</source>
        <translation>%1 selbst hat keine Einträge vom Typ: %2</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context_texts.cpp" line="228"/>
        <source>No records of: %1</source>
        <translation>Keine Einträge vom Typ: %1</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context_texts.cpp" line="235"/>
        <source>Alias: %1</source>
        <translation>Alias: %1</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context_texts.cpp" line="242"/>
        <source>Common names: not probed, as %1 doesn&apos;t exist</source>
        <translation>Übliche Namen: nicht geprüft, da es %1 nicht gibt</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context_texts.cpp" line="253"/>
        <source>Common names: none of %1 found</source>
        <translation>Übliche Namen: keiner von %1 gefunden</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context_texts.cpp" line="254"/>
        <source>Common names: %1 (%2 of %3)</source>
        <translation>Übliche Namen: %1 (%2 von %3)</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context_texts.cpp" line="259"/>
        <source> · the domain answers any name (wildcard); only names that differ are listed</source>
        <translation> · die Domain beantwortet jeden Namen (Platzhalter); nur abweichende Namen werden aufgeführt</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context_texts.cpp" line="273"/>
        <source>common names</source>
        <translation>übliche Namen</translation>
    </message>
</context>
<context>
    <name>corvane::app::DnsRecordModel</name>
    <message>
        <location filename="../app/dns/dns_record_model.cpp" line="161"/>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_record_model.cpp" line="162"/>
        <source>%1 of the zone %2 (%3)</source>
        <translation>%1 der Zone %2 (%3)</translation>
    </message>
</context>
<context>
    <name>corvane::app::ImageSnapshot</name>
    <message>
        <location filename="../app/core/image_snapshot.cpp" line="47"/>
        <source>Couldn&apos;t save %1: %2</source>
        <translation>%1 konnte nicht gespeichert werden: %2</translation>
    </message>
    <message>
        <location filename="../app/core/image_snapshot.cpp" line="49"/>
        <source>the image is empty</source>
        <translation>das Bild ist leer</translation>
    </message>
</context>
<context>
    <name>corvane::app::PathMtuContext</name>
    <message>
        <location filename="../app/pmtu/path_mtu_context.cpp" line="78"/>
        <source>Not a valid host name or IP address.</source>
        <translation>Kein gültiger Hostname und keine gültige IP-Adresse.</translation>
    </message>
    <message>
        <location filename="../app/pmtu/path_mtu_context.cpp" line="82"/>
        <source>The path MTU doesn&apos;t go by ports: enter just the host name or address.</source>
        <translation>Die Pfad-MTU hängt nicht vom Port ab: Geben Sie nur den Hostnamen oder die Adresse ein.</translation>
    </message>
    <message>
        <location filename="../app/pmtu/path_mtu_context.cpp" line="207"/>
        <source>%1 doesn&apos;t resolve: there&apos;s no such host.</source>
        <translation>%1 lässt sich nicht auflösen: Diesen Host gibt es nicht.</translation>
    </message>
    <message>
        <location filename="../app/pmtu/path_mtu_context.cpp" line="209"/>
        <source>%1 has no IPv6 address.</source>
        <translation>%1 hat keine IPv6-Adresse.</translation>
    </message>
    <message>
        <location filename="../app/pmtu/path_mtu_context.cpp" line="210"/>
        <source>%1 has no IPv4 address.</source>
        <translation>%1 hat keine IPv4-Adresse.</translation>
    </message>
    <message>
        <location filename="../app/pmtu/path_mtu_context.cpp" line="212"/>
        <source>Couldn&apos;t resolve %1: %2</source>
        <translation>%1 konnte nicht aufgelöst werden: %2</translation>
    </message>
    <message>
        <location filename="../app/pmtu/path_mtu_context.cpp" line="216"/>
        <source>%1 answered no ping of any size, not even %2 bytes: it doesn&apos;t answer pings, or they don&apos;t get through.</source>
        <translation>%1 hat auf keinen Ping irgendeiner Größe geantwortet, nicht einmal mit %2 Byte: Es beantwortet keine Pings, oder sie kommen nicht durch.</translation>
    </message>
    <message>
        <location filename="../app/pmtu/path_mtu_context.cpp" line="222"/>
        <source>The search stopped at %1 bytes: %2</source>
        <translation>Die Suche hielt bei %1 Byte an: %2</translation>
    </message>
    <message>
        <location filename="../app/pmtu/path_mtu_context.cpp" line="225"/>
        <source>The search failed: %1</source>
        <translation>Die Suche ist fehlgeschlagen: %1</translation>
    </message>
    <message>
        <location filename="../app/pmtu/path_mtu_context.cpp" line="237"/>
        <source>Resolving %1…</source>
        <translation>%1 wird aufgelöst…</translation>
    </message>
    <message>
        <location filename="../app/pmtu/path_mtu_context.cpp" line="239"/>
        <source>Finding the path MTU to %1, out on %2</source>
        <translation>Die Pfad-MTU zu %1 wird gesucht, hinaus über %2</translation>
    </message>
    <message>
        <location filename="../app/pmtu/path_mtu_context.cpp" line="242"/>
        <source>Finding the path MTU to %1</source>
        <translation>Die Pfad-MTU zu %1 wird gesucht</translation>
    </message>
    <message>
        <location filename="../app/pmtu/path_mtu_context.cpp" line="250"/>
        <source>%1: %2 to %3 bytes</source>
        <translation>%1: %2 bis %3 Byte</translation>
    </message>
    <message>
        <location filename="../app/pmtu/path_mtu_context.cpp" line="265"/>
        <source>Path MTU to %1: %2 bytes</source>
        <translation>Pfad-MTU zu %1: %2 Byte</translation>
    </message>
    <message>
        <location filename="../app/pmtu/path_mtu_context.cpp" line="271"/>
        <source>the interface packets go out on</source>
        <translation>die Schnittstelle, über die Pakete hinausgehen</translation>
    </message>
    <message>
        <location filename="../app/pmtu/path_mtu_context.cpp" line="281"/>
        <source>1 byte less than %1&apos;s MTU of %2 bytes: a link on the way has a smaller one, as tunnels, VPNs and PPPoE (%3 bytes) do.</source>
        <translation>1 Byte weniger als die MTU von %1 mit %2 Byte: Eine Verbindung auf dem Weg hat eine kleinere, wie Tunnel, VPNs und PPPoE (%3 Byte).</translation>
    </message>
    <message>
        <location filename="../app/pmtu/path_mtu_context.cpp" line="285"/>
        <source>%1 bytes less than %2&apos;s MTU of %3 bytes: a link on the way has a smaller one, as tunnels, VPNs and PPPoE (%4 bytes) do.</source>
        <translation>%1 Byte weniger als die MTU von %2 mit %3 Byte: Eine Verbindung auf dem Weg hat eine kleinere, wie Tunnel, VPNs und PPPoE (%4 Byte).</translation>
    </message>
    <message>
        <location filename="../app/pmtu/path_mtu_context.cpp" line="289"/>
        <source>As much as %1 takes: nothing on the way has a smaller MTU.</source>
        <translation>So viel, wie %1 aufnimmt: Nichts auf dem Weg hat eine kleinere MTU.</translation>
    </message>
    <message>
        <location filename="../app/pmtu/path_mtu_context.cpp" line="293"/>
        <source>The system doesn&apos;t tell %1&apos;s MTU; the search went up to %2 bytes, as Ethernet&apos;s is.</source>
        <translation>Das System nennt die MTU von %1 nicht; die Suche ging bis %2 Byte, so viel wie bei Ethernet.</translation>
    </message>
    <message>
        <location filename="../app/pmtu/path_mtu_context.cpp" line="300"/>
        <source>A router</source>
        <translation>Ein Router</translation>
    </message>
    <message>
        <location filename="../app/pmtu/path_mtu_context.cpp" line="301"/>
        <source>%1 said the next hop takes %2 bytes.</source>
        <translation>%1 meldete, dass der nächste Hop %2 Byte aufnimmt.</translation>
    </message>
    <message>
        <location filename="../app/pmtu/path_mtu_context.cpp" line="305"/>
        <source>Bigger packets vanished without a word: nothing on the way said they were too big. Such a black hole stalls connections that send big packets, unless the systems at their ends send smaller ones.</source>
        <translation>Größere Pakete verschwanden kommentarlos: Nichts auf dem Weg meldete, dass sie zu groß waren. Ein solches schwarzes Loch bringt Verbindungen mit großen Paketen zum Stocken, sofern die Systeme an ihren Enden nicht kleinere senden.</translation>
    </message>
    <message>
        <location filename="../app/pmtu/path_mtu_context.cpp" line="309"/>
        <source>The largest echo request that passes carries %1 bytes of data.</source>
        <translation>Die größte Echo-Anfrage, die durchkommt, trägt %1 Byte Daten.</translation>
    </message>
    <message>
        <location filename="../app/pmtu/path_mtu_context.cpp" line="315"/>
        <source>#|Time|Size|Response|RTT</source>
        <translation>#|Zeit|Größe|Antwort|RTT</translation>
    </message>
</context>
<context>
    <name>corvane::app::PathMtuModel</name>
    <message>
        <location filename="../app/pmtu/path_mtu_model.cpp" line="38"/>
        <source>Packet too big: the next hop takes %1 bytes</source>
        <translation>Paket zu groß: Der nächste Hop nimmt %1 Byte auf</translation>
    </message>
    <message>
        <location filename="../app/pmtu/path_mtu_model.cpp" line="39"/>
        <source>Packet too big</source>
        <translation>Paket zu groß</translation>
    </message>
    <message>
        <location filename="../app/pmtu/path_mtu_model.cpp" line="42"/>
        <source>No answer</source>
        <translation>Keine Antwort</translation>
    </message>
    <message>
        <location filename="../app/pmtu/path_mtu_model.cpp" line="45"/>
        <source>Reply</source>
        <translation>Antwort</translation>
    </message>
    <message>
        <location filename="../app/pmtu/path_mtu_model.cpp" line="55"/>
        <source>%1 (try %2)</source>
        <translation>%1 (Versuch %2)</translation>
    </message>
    <message>
        <location filename="../app/pmtu/path_mtu_model.cpp" line="82"/>
        <source>Path MTU (bigger packets vanished without a word)</source>
        <translation>Pfad-MTU (größere Pakete verschwanden kommentarlos)</translation>
    </message>
    <message>
        <location filename="../app/pmtu/path_mtu_model.cpp" line="83"/>
        <source>Path MTU</source>
        <translation>Pfad-MTU</translation>
    </message>
</context>
<context>
    <name>corvane::app::PingContext</name>
    <message>
        <location filename="../app/ping/ping_context.cpp" line="77"/>
        <source>Not a valid host name or IP address.</source>
        <translation>Kein gültiger Hostname und keine gültige IP-Adresse.</translation>
    </message>
    <message>
        <location filename="../app/ping/ping_context.cpp" line="80"/>
        <source>The port goes into its own field: enter just the host name or address.</source>
        <translation>Der Port gehört in ein eigenes Feld: Geben Sie nur den Hostnamen oder die Adresse ein.</translation>
    </message>
    <message>
        <location filename="../app/ping/ping_context.cpp" line="81"/>
        <source>Ping doesn&apos;t use ports: enter just the host name or address.</source>
        <translation>Ping verwendet keine Ports: Geben Sie nur den Hostnamen oder die Adresse ein.</translation>
    </message>
    <message>
        <location filename="../app/ping/ping_context.cpp" line="200"/>
        <source>%1 %2</source>
        <translation>%1 %2</translation>
    </message>
    <message>
        <location filename="../app/ping/ping_context.cpp" line="239"/>
        <source>%1 doesn&apos;t resolve: there&apos;s no such host.</source>
        <translation>%1 lässt sich nicht auflösen: Diesen Host gibt es nicht.</translation>
    </message>
    <message>
        <location filename="../app/ping/ping_context.cpp" line="241"/>
        <source>%1 has no IPv6 address.</source>
        <translation>%1 hat keine IPv6-Adresse.</translation>
    </message>
    <message>
        <location filename="../app/ping/ping_context.cpp" line="242"/>
        <source>%1 has no IPv4 address.</source>
        <translation>%1 hat keine IPv4-Adresse.</translation>
    </message>
    <message>
        <location filename="../app/ping/ping_context.cpp" line="244"/>
        <source>Couldn&apos;t resolve %1 right now: %2</source>
        <translation>%1 konnte gerade nicht aufgelöst werden: %2</translation>
    </message>
    <message>
        <location filename="../app/ping/ping_context.cpp" line="246"/>
        <source>Couldn&apos;t resolve %1: %2</source>
        <translation>%1 konnte nicht aufgelöst werden: %2</translation>
    </message>
    <message>
        <location filename="../app/ping/ping_context.cpp" line="254"/>
        <source>Resolving %1…</source>
        <translation>%1 wird aufgelöst…</translation>
    </message>
    <message>
        <location filename="../app/ping/ping_context.cpp" line="264"/>
        <source>Connecting to %1 on TCP port %2</source>
        <translation>Verbindung zu %1 über TCP-Port %2</translation>
    </message>
    <message>
        <location filename="../app/ping/ping_context.cpp" line="266"/>
        <source>Pinging %1 with %2 bytes of data</source>
        <translation>Ping an %1 mit %2 Byte Daten</translation>
    </message>
    <message>
        <location filename="../app/ping/ping_context.cpp" line="274"/>
        <source>%1: 1 probe</source>
        <translation>%1: 1 Probe</translation>
    </message>
    <message>
        <location filename="../app/ping/ping_context.cpp" line="275"/>
        <source>%1: %2 probes</source>
        <translation>%1: %2 Proben</translation>
    </message>
    <message>
        <location filename="../app/ping/ping_context.cpp" line="286"/>
        <source>#|Time|Response|TTL|RTT</source>
        <translation>#|Zeit|Antwort|TTL|RTT</translation>
    </message>
</context>
<context>
    <name>corvane::app::PingResultModel</name>
    <message>
        <location filename="../app/ping/ping_result_model.cpp" line="81"/>
        <source>Request timed out</source>
        <translation>Zeitüberschreitung der Anfrage</translation>
    </message>
    <message>
        <location filename="../app/ping/ping_result_model.cpp" line="83"/>
        <source>TTL expired in transit</source>
        <translation>TTL während der Übertragung abgelaufen</translation>
    </message>
    <message>
        <location filename="../app/ping/ping_result_model.cpp" line="85"/>
        <location filename="../app/ping/ping_result_model.cpp" line="113"/>
        <source>Destination unreachable</source>
        <translation>Ziel nicht erreichbar</translation>
    </message>
    <message>
        <location filename="../app/ping/ping_result_model.cpp" line="87"/>
        <source>Packet too big for the path, and Don&apos;t Fragment is set</source>
        <translation>Paket zu groß für den Pfad, und „Nicht fragmentieren“ ist gesetzt</translation>
    </message>
    <message>
        <location filename="../app/ping/ping_result_model.cpp" line="89"/>
        <source>The probe failed</source>
        <translation>Die Probe ist fehlgeschlagen</translation>
    </message>
    <message>
        <location filename="../app/ping/ping_result_model.cpp" line="91"/>
        <source>Connection refused: nothing listens on the port</source>
        <translation>Verbindung abgelehnt: Auf dem Port lauscht nichts</translation>
    </message>
    <message>
        <location filename="../app/ping/ping_result_model.cpp" line="100"/>
        <source>Destination network unreachable</source>
        <translation>Zielnetz nicht erreichbar</translation>
    </message>
    <message>
        <location filename="../app/ping/ping_result_model.cpp" line="102"/>
        <source>Destination host unreachable</source>
        <translation>Zielhost nicht erreichbar</translation>
    </message>
    <message>
        <location filename="../app/ping/ping_result_model.cpp" line="104"/>
        <source>Destination protocol unreachable</source>
        <translation>Zielprotokoll nicht erreichbar</translation>
    </message>
    <message>
        <location filename="../app/ping/ping_result_model.cpp" line="106"/>
        <source>Destination port unreachable</source>
        <translation>Zielport nicht erreichbar</translation>
    </message>
    <message>
        <location filename="../app/ping/ping_result_model.cpp" line="108"/>
        <source>Communication administratively prohibited</source>
        <translation>Kommunikation administrativ untersagt</translation>
    </message>
    <message>
        <location filename="../app/ping/ping_result_model.cpp" line="141"/>
        <source>Min</source>
        <comment>the shortest response time</comment>
        <translation>Min.</translation>
    </message>
    <message>
        <location filename="../app/ping/ping_result_model.cpp" line="143"/>
        <source>Median</source>
        <comment>the median response time</comment>
        <translation>Median</translation>
    </message>
    <message>
        <location filename="../app/ping/ping_result_model.cpp" line="145"/>
        <source>Max</source>
        <comment>the longest response time</comment>
        <translation>Max.</translation>
    </message>
    <message>
        <location filename="../app/ping/ping_result_model.cpp" line="279"/>
        <source>Loss: %1 (%2 of %3)</source>
        <translation>Verlust: %1 (%2 von %3)</translation>
    </message>
</context>
<context>
    <name>corvane::app::PortScanContext</name>
    <message>
        <source>%1 closed</source>
        <translation>%1 geschlossen</translation>
    </message>
    <message>
        <source>%1 doesn&apos;t resolve: there&apos;s no such host.</source>
        <translation>%1 lässt sich nicht auflösen: Diesen Host gibt es nicht.</translation>
    </message>
    <message>
        <source>%1 failed</source>
        <translation>%1 fehlgeschlagen</translation>
    </message>
    <message>
        <source>%1 has no IPv4 address.</source>
        <translation>%1 hat keine IPv4-Adresse.</translation>
    </message>
    <message>
        <source>%1 has no IPv6 address.</source>
        <translation>%1 hat keine IPv6-Adresse.</translation>
    </message>
    <message>
        <source>%1 min %2 s</source>
        <translation>%1 min %2 s</translation>
    </message>
    <message>
        <source>%1 of %2 ports: %3</source>
        <translation>%1 von %2 Ports: %3</translation>
    </message>
    <message>
        <source>%1 open</source>
        <translation>%1 offen</translation>
    </message>
    <message>
        <source>%1 ports in %2: %3</source>
        <translation>%1 Ports in %2: %3</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1 timed out</source>
        <translation>%1 mit Timeout</translation>
    </message>
    <message>
        <source>%1 unreachable</source>
        <translation>%1 nicht erreichbar</translation>
    </message>
    <message>
        <source>1 port in %1: %2</source>
        <translation>1 Port in %1: %2</translation>
    </message>
    <message>
        <source>All ports (1–65535)</source>
        <translation>Alle Ports (1–65535)</translation>
    </message>
    <message>
        <source>Common services (%1 ports)</source>
        <translation>Gängige Dienste (%1 Ports)</translation>
    </message>
    <message>
        <source>Couldn&apos;t resolve %1 right now: %2</source>
        <translation>%1 ließ sich gerade nicht auflösen: %2</translation>
    </message>
    <message>
        <source>Couldn&apos;t resolve %1: %2</source>
        <translation>%1 ließ sich nicht auflösen: %2</translation>
    </message>
    <message>
        <source>Not a port: %1. Ports go from 1 to 65535, and ranges of them look like 8000-8100.</source>
        <translation>Kein Port: %1. Ports gehen von 1 bis 65535, und Bereiche davon sehen aus wie 8000-8100.</translation>
    </message>
    <message>
        <source>Not a valid host name or IP address.</source>
        <translation>Kein gültiger Hostname und keine gültige IP-Adresse.</translation>
    </message>
    <message>
        <source>Resolving %1…</source>
        <translation>%1 wird aufgelöst…</translation>
    </message>
    <message>
        <source>Scanning %1: %2 of %3 ports</source>
        <translation>Scanne %1: %2 von %3 Ports</translation>
    </message>
    <message>
        <source>Scanning %1…</source>
        <translation>Scanne %1…</translation>
    </message>
    <message>
        <source>The ports go in the Ports field: enter just the host name or address here.</source>
        <translation>Die Ports gehören ins Feld „Ports“: Geben Sie hier nur den Hostnamen oder die Adresse ein.</translation>
    </message>
    <message>
        <source>The range %1 ends before it starts.</source>
        <translation>Der Bereich %1 endet, bevor er beginnt.</translation>
    </message>
    <message>
        <source>Well-known ports (1–1023)</source>
        <translation>Bekannte Ports (1–1023)</translation>
    </message>
    <message>
        <source>none open</source>
        <translation>keiner offen</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>Ports|Tested / service|Open|Closed|Timed out|Unreachable|Failed</source>
        <translation>Ports|Getestet / Dienst|Offen|Geschlossen|Timeout|Unerreichbar|Fehlgeschlagen</translation>
    </message>
</context>
<context>
    <name>corvane::app::PortScanModel</name>
    <message>
        <source>%1 of %2</source>
        <translation>%1 von %2</translation>
    </message>
    <message>
        <source>Closed</source>
        <translation>Geschlossen</translation>
    </message>
    <message>
        <source>Destination unreachable</source>
        <translation>Ziel nicht erreichbar</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Fehlgeschlagen</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Offen</translation>
    </message>
    <message>
        <source>The connect failed</source>
        <translation>Der Verbindungsversuch ist fehlgeschlagen</translation>
    </message>
    <message>
        <source>Timed out</source>
        <translation>Timeout</translation>
    </message>
    <message>
        <source>Unreachable</source>
        <translation>Unerreichbar</translation>
    </message>
    <message>
        <source>open</source>
        <translation>offen</translation>
    </message>
</context>
<context>
    <name>corvane::app::RttPlot</name>
    <message>
        <location filename="../app/plot/rtt_plot_probe.cpp" line="64"/>
        <source>Not seen in this scan</source>
        <translation>In diesem Scan nicht gesehen</translation>
    </message>
    <message>
        <location filename="../app/plot/rtt_plot_probe.cpp" line="66"/>
        <source>Scan failed</source>
        <translation>Scan fehlgeschlagen</translation>
    </message>
    <message>
        <location filename="../app/plot/rtt_plot_probe.cpp" line="68"/>
        <source>Signal strength unavailable</source>
        <translation>Signalstärke nicht verfügbar</translation>
    </message>
    <message>
        <location filename="../app/plot/rtt_plot_probe.cpp" line="88"/>
        <source>Attempts: %1</source>
        <translation>Versuche: %1</translation>
    </message>
    <message>
        <location filename="../app/plot/rtt_plot_probe.cpp" line="165"/>
        <source>The plot shows the probes from %1 to %2.</source>
        <translation>Das Diagramm zeigt die Proben von %1 bis %2.</translation>
    </message>
</context>
<context>
    <name>corvane::app::RttStatisticsModel</name>
    <message>
        <location filename="../app/plot/rtt_statistics_model.cpp" line="83"/>
        <source>No probe has been answered yet.</source>
        <translation>Noch keine Probe wurde beantwortet.</translation>
    </message>
    <message>
        <location filename="../app/plot/rtt_statistics_model.cpp" line="85"/>
        <source>Answered probes so far: %1.</source>
        <translation>Bisher beantwortete Proben: %1.</translation>
    </message>
    <message>
        <location filename="../app/plot/rtt_statistics_model.cpp" line="88"/>
        <source>Shows once %1 probes are answered: before that, the slowest answer alone would decide it.</source>
        <translation>Erscheint, sobald %1 Proben beantwortet sind: vorher würde die langsamste Antwort allein darüber entscheiden.</translation>
    </message>
    <message>
        <location filename="../app/plot/rtt_statistics_model.cpp" line="96"/>
        <source>The shortest response time: how long the path takes at least.</source>
        <translation>Die kürzeste Antwortzeit: so lange braucht der Weg mindestens.</translation>
    </message>
    <message>
        <location filename="../app/plot/rtt_statistics_model.cpp" line="99"/>
        <source>The median: half the response times are shorter, half longer.</source>
        <translation>Der Median: Die Hälfte der Antwortzeiten ist kürzer, die Hälfte länger.</translation>
    </message>
    <message>
        <location filename="../app/plot/rtt_statistics_model.cpp" line="102"/>
        <source>The longest response time.</source>
        <translation>Die längste Antwortzeit.</translation>
    </message>
    <message>
        <location filename="../app/plot/rtt_statistics_model.cpp" line="105"/>
        <source>%1% of the response times are shorter.</source>
        <translation>%1 % der Antwortzeiten sind kürzer.</translation>
    </message>
</context>
<context>
    <name>corvane::app::ToolContext</name>
    <message>
        <location filename="../app/core/export_file.cpp" line="10"/>
        <source>Couldn&apos;t save %1: %2</source>
        <translation>%1 konnte nicht gespeichert werden: %2</translation>
    </message>
    <message>
        <location filename="../app/core/export_file.cpp" line="24"/>
        <source>The location is not a local file.</source>
        <translation>Der Ort ist keine lokale Datei.</translation>
    </message>
    <message>
        <location filename="../app/core/tool_context.cpp" line="86"/>
        <source>Ping</source>
        <translation>Ping</translation>
    </message>
    <message>
        <location filename="../app/core/tool_context.cpp" line="89"/>
        <source>Traceroute</source>
        <translation>Traceroute</translation>
    </message>
    <message>
        <location filename="../app/core/tool_context.cpp" line="92"/>
        <source>Connections</source>
        <translation>Verbindungen</translation>
    </message>
    <message>
        <location filename="../app/core/tool_context.cpp" line="95"/>
        <source>Interfaces</source>
        <translation>Schnittstellen</translation>
    </message>
    <message>
        <location filename="../app/core/tool_context.cpp" line="98"/>
        <source>DNS Lookup</source>
        <translation>DNS-Abfrage</translation>
    </message>
    <message>
        <location filename="../app/core/tool_context.cpp" line="101"/>
        <source>Port Scan</source>
        <translation>Portscan</translation>
    </message>
    <message>
        <location filename="../app/core/tool_context.cpp" line="104"/>
        <source>Net Discovery</source>
        <translation>Netzerkundung</translation>
    </message>
    <message>
        <location filename="../app/core/tool_context.cpp" line="107"/>
        <source>Whois</source>
        <translation>Whois</translation>
    </message>
    <message>
        <location filename="../app/core/tool_context.cpp" line="110"/>
        <source>Path MTU</source>
        <translation>Pfad-MTU</translation>
    </message>
    <message>
        <location filename="../app/core/tool_context.cpp" line="113"/>
        <source>Quick Diagnostics</source>
        <translation>Schnelldiagnose</translation>
    </message>
    <message>
        <location filename="../app/core/tool_context.cpp" line="116"/>
        <source>Wi-Fi Scan</source>
        <translation>WLAN-Scan</translation>
    </message>
    <message>
        <location filename="../app/core/tool_context.cpp" line="119"/>
        <source>New Tab</source>
        <translation>Neuer Tab</translation>
    </message>
</context>
<context>
    <name>corvane::app::TraceContext</name>
    <message>
        <location filename="../app/trace/trace_context.cpp" line="86"/>
        <source>Not a valid host name or IP address.</source>
        <translation>Kein gültiger Hostname und keine gültige IP-Adresse.</translation>
    </message>
    <message>
        <location filename="../app/trace/trace_context.cpp" line="90"/>
        <source>Traceroute doesn&apos;t use ports: enter just the host name or address.</source>
        <translation>Traceroute verwendet keine Ports: Geben Sie nur den Hostnamen oder die Adresse ein.</translation>
    </message>
    <message>
        <location filename="../app/trace/trace_context.cpp" line="185"/>
        <source>Hop %1</source>
        <translation>Hop %1</translation>
    </message>
    <message>
        <location filename="../app/trace/trace_context.cpp" line="186"/>
        <source>Hop %1: %2</source>
        <translation>Hop %1: %2</translation>
    </message>
    <message>
        <location filename="../app/trace/trace_context.cpp" line="315"/>
        <source>No probe could be sent: %1</source>
        <translation>Keine Probe konnte gesendet werden: %1</translation>
    </message>
    <message>
        <location filename="../app/trace/trace_context.cpp" line="328"/>
        <source>%1 doesn&apos;t resolve: there&apos;s no such host.</source>
        <translation>%1 lässt sich nicht auflösen: Diesen Host gibt es nicht.</translation>
    </message>
    <message>
        <location filename="../app/trace/trace_context.cpp" line="330"/>
        <source>%1 has no IPv6 address.</source>
        <translation>%1 hat keine IPv6-Adresse.</translation>
    </message>
    <message>
        <location filename="../app/trace/trace_context.cpp" line="331"/>
        <source>%1 has no IPv4 address.</source>
        <translation>%1 hat keine IPv4-Adresse.</translation>
    </message>
    <message>
        <location filename="../app/trace/trace_context.cpp" line="333"/>
        <source>Couldn&apos;t resolve %1 right now: %2</source>
        <translation>%1 konnte gerade nicht aufgelöst werden: %2</translation>
    </message>
    <message>
        <location filename="../app/trace/trace_context.cpp" line="335"/>
        <source>Couldn&apos;t resolve %1: %2</source>
        <translation>%1 konnte nicht aufgelöst werden: %2</translation>
    </message>
    <message>
        <location filename="../app/trace/trace_context.cpp" line="347"/>
        <source>Resolving %1…</source>
        <translation>%1 wird aufgelöst…</translation>
    </message>
    <message>
        <location filename="../app/trace/trace_context.cpp" line="349"/>
        <source>Tracing %1, round %2</source>
        <translation>Route zu %1 wird verfolgt, Runde %2</translation>
    </message>
    <message>
        <location filename="../app/trace/trace_context.cpp" line="350"/>
        <source>Tracing %1, round %2 of %3</source>
        <translation>Route zu %1 wird verfolgt, Runde %2 von %3</translation>
    </message>
    <message>
        <location filename="../app/trace/trace_context.cpp" line="368"/>
        <source>%1, hop %2</source>
        <translation>%1, Hop %2</translation>
    </message>
    <message>
        <location filename="../app/trace/trace_context.cpp" line="369"/>
        <source>%1, hop %2: %3</source>
        <translation>%1, Hop %2: %3</translation>
    </message>
    <message>
        <location filename="../app/trace/trace_context.cpp" line="373"/>
        <source>Hop|Host|Loss|No Reply|Rounds|Last|Avg|Best|Worst</source>
        <translation>Hop|Host|Verlust|Ohne Antwort|Runden|Letzte|Mittel|Beste|Schlechteste</translation>
    </message>
</context>
<context>
    <name>corvane::app::TraceHopModel</name>
    <message>
        <location filename="../app/trace/trace_hop_model.cpp" line="87"/>
        <source>no reply</source>
        <translation>keine Antwort</translation>
    </message>
    <message>
        <location filename="../app/trace/trace_hop_model.cpp" line="330"/>
        <source>Unanswered packets: %1 of %2 (including retries)</source>
        <translation>Unbeantwortete Pakete: %1 von %2 (Wiederholungen eingeschlossen)</translation>
    </message>
    <message>
        <location filename="../app/trace/trace_hop_model.cpp" line="334"/>
        <source>Routers often filter or limit ICMP replies.
Other traffic may still reach its destination without loss.</source>
        <translation>Router filtern oder begrenzen ICMP-Antworten oft.
Anderer Verkehr kann sein Ziel trotzdem ohne Verlust erreichen.</translation>
    </message>
    <message>
        <location filename="../app/trace/trace_hop_model.cpp" line="354"/>
        <source>Recent rounds: %1 · Retries: %2
First attempt: %3
Second attempt: %4
Third attempt: %5
No reply: %6</source>
        <translation>Letzte Runden: %1 · Wiederholungen: %2
Erster Versuch: %3
Zweiter Versuch: %4
Dritter Versuch: %5
Keine Antwort: %6</translation>
    </message>
    <message>
        <location filename="../app/trace/trace_hop_model.cpp" line="377"/>
        <source>(beyond the path)</source>
        <translation>(jenseits des Pfads)</translation>
    </message>
    <message>
        <location filename="../app/trace/trace_hop_model.cpp" line="377"/>
        <source>%1 (beyond the path)</source>
        <translation>%1 (jenseits des Pfads)</translation>
    </message>
</context>
<context>
    <name>corvane::app::WhoisContext</name>
    <message>
        <source>AS numbers go up to 4294967295.</source>
        <translation>AS-Nummern reichen bis 4294967295.</translation>
    </message>
    <message>
        <source>Not a domain name, IP address or AS number, like example.com, 192.0.2.1 or AS64496.</source>
        <translation>Weder Domainname noch IP-Adresse noch AS-Nummer wie example.com, 192.0.2.1 oder AS64496.</translation>
    </message>
    <message>
        <source>Asking %1 about %2…</source>
        <translation>%1 wird nach %2 gefragt…</translation>
    </message>
    <message>
        <source>[It sent nothing.]</source>
        <translation>[Es kam nichts zurück.]</translation>
    </message>
    <message>
        <source>[Cut off here: the response goes on past %1 MiB.]</source>
        <translation>[Hier abgeschnitten: Die Antwort geht über %1 MiB hinaus.]</translation>
    </message>
    <message>
        <source>%1 doesn&apos;t resolve: there&apos;s no such host.</source>
        <translation>%1 lässt sich nicht auflösen: Diesen Host gibt es nicht.</translation>
    </message>
    <message>
        <source>%1 has no address.</source>
        <translation>%1 hat keine Adresse.</translation>
    </message>
    <message>
        <source>Couldn&apos;t resolve %1 right now: %2</source>
        <translation>%1 konnte gerade nicht aufgelöst werden: %2</translation>
    </message>
    <message>
        <source>Couldn&apos;t resolve %1: %2</source>
        <translation>%1 konnte nicht aufgelöst werden: %2</translation>
    </message>
    <message>
        <source>%1 didn&apos;t answer within %2 s.</source>
        <translation>%1 hat nicht innerhalb von %2 s geantwortet.</translation>
    </message>
    <message>
        <source>%1 didn&apos;t finish its answer within %2 s.</source>
        <translation>%1 hat seine Antwort nicht innerhalb von %2 s beendet.</translation>
    </message>
    <message>
        <source>%1 refused the connection: nothing listens on port %2.</source>
        <translation>%1 hat die Verbindung abgelehnt: Auf Port %2 lauscht nichts.</translation>
    </message>
    <message>
        <source>Couldn&apos;t get an answer from %1: %2</source>
        <translation>Keine Antwort von %1 erhalten: %2</translation>
    </message>
</context>
</TS>
