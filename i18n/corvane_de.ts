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
        <location filename="../qml/AboutDialog.qml" line="135"/>
        <source>No web browser could open the page. Its address:</source>
        <translation>Kein Webbrowser konnte die Seite öffnen. Ihre Adresse:</translation>
    </message>
    <message>
        <location filename="../qml/AboutDialog.qml" line="150"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>AdvancedOptions</name>
    <message>
        <location filename="../qml/AdvancedOptions.qml" line="28"/>
        <source>Advanced options</source>
        <translation>Erweiterte Optionen</translation>
    </message>
    <message>
        <location filename="../qml/AdvancedOptions.qml" line="38"/>
        <source>Reset to defaults</source>
        <translation>Auf Standardwerte zurücksetzen</translation>
    </message>
    <message>
        <location filename="../qml/AdvancedOptions.qml" line="44"/>
        <source>Puts the advanced options back to their defaults</source>
        <translation>Setzt die erweiterten Optionen auf ihre Standardwerte zurück</translation>
    </message>
</context>
<context>
    <name>AppMenuButton</name>
    <message>
        <location filename="../qml/AppMenuButton.qml" line="46"/>
        <location filename="../qml/AppMenuButton.qml" line="48"/>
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
    <name>CommonNameListDialog</name>
    <message>
        <location filename="../qml/CommonNameListDialog.qml" line="15"/>
        <source>Common names to probe</source>
        <translation>Zu prüfende übliche Namen</translation>
    </message>
    <message>
        <location filename="../qml/CommonNameListDialog.qml" line="34"/>
        <source>Enter one label per line, e.g. www or mail. Each label is added to the start of the domain name and queried separately.</source>
        <translation>Geben Sie ein Label pro Zeile ein, z. B. www oder mail. Jedes Label wird dem Domainnamen vorangestellt und einzeln abgefragt.</translation>
    </message>
    <message>
        <location filename="../qml/CommonNameListDialog.qml" line="53"/>
        <source>At most 100 names are kept.</source>
        <translation>Es werden höchstens 100 Namen behalten.</translation>
    </message>
    <message>
        <location filename="../qml/CommonNameListDialog.qml" line="60"/>
        <source>Restore defaults</source>
        <translation>Standardwerte wiederherstellen</translation>
    </message>
    <message>
        <location filename="../qml/CommonNameListDialog.qml" line="67"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location filename="../qml/CommonNameListDialog.qml" line="72"/>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>ConnectionsPage</name>
    <message>
        <location filename="../qml/ConnectionsPage.qml" line="29"/>
        <source>Update every</source>
        <translation>Aktualisieren alle</translation>
    </message>
    <message>
        <location filename="../qml/ConnectionsPage.qml" line="41"/>
        <source>Look up names</source>
        <translation>Namen auflösen</translation>
    </message>
    <message>
        <location filename="../qml/ConnectionsPage.qml" line="46"/>
        <source>Asks the system&apos;s resolver for the names of the remote addresses (reverse DNS), each once.</source>
        <translation>Fragt den Resolver des Systems nach den Namen der entfernten Adressen (Reverse-DNS), jede einmal.</translation>
    </message>
    <message>
        <location filename="../qml/ConnectionsPage.qml" line="51"/>
        <source>Listening sockets</source>
        <translation>Lauschende Sockets</translation>
    </message>
    <message>
        <location filename="../qml/ConnectionsPage.qml" line="56"/>
        <source>Lists the sockets without a remote end too: TCP sockets that wait for connections, and UDP sockets.</source>
        <translation>Listet auch die Sockets ohne Gegenstelle: TCP-Sockets, die auf Verbindungen warten, und UDP-Sockets.</translation>
    </message>
    <message>
        <location filename="../qml/ConnectionsPage.qml" line="69"/>
        <source>Resume</source>
        <translation>Weiter</translation>
    </message>
    <message>
        <location filename="../qml/ConnectionsPage.qml" line="69"/>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <location filename="../qml/ConnectionsPage.qml" line="74"/>
        <source>Reads the socket tables at once, and goes on updating the list</source>
        <translation>Liest die Socket-Tabellen sofort und aktualisiert die Liste weiter</translation>
    </message>
    <message>
        <location filename="../qml/ConnectionsPage.qml" line="75"/>
        <source>Stops updating: the list stays as it is</source>
        <translation>Hält die Aktualisierung an: Die Liste bleibt, wie sie ist</translation>
    </message>
    <message>
        <location filename="../qml/ConnectionsPage.qml" line="89"/>
        <source>Filter by address, name, program, port or service</source>
        <translation>Nach Adresse, Name, Programm, Port oder Dienst filtern</translation>
    </message>
    <message>
        <location filename="../qml/ConnectionsPage.qml" line="95"/>
        <source>Use :44 to find ports containing 44, such as 443 or 8443. Search by service name, such as https, or use :https to match only its standard port. Combine text and port as in example:443 or [2001:db8::1]:443. * is a text wildcard. Escape clears the filter.</source>
        <translation>Mit :44 finden Sie Ports, die 44 enthalten, etwa 443 oder 8443. Suchen Sie nach einem Dienstnamen wie https, oder nutzen Sie :https, um nur dessen Standardport zu treffen. Kombinieren Sie Text und Port wie in example:443 oder [2001:db8::1]:443. * ist ein Platzhalter für Text. Escape leert den Filter.</translation>
    </message>
    <message>
        <location filename="../qml/ConnectionsPage.qml" line="167"/>
        <source>Show Only %1</source>
        <translation>Nur %1 zeigen</translation>
    </message>
    <message>
        <location filename="../qml/ConnectionsPage.qml" line="168"/>
        <source>Show Only This Program</source>
        <translation>Nur dieses Programm zeigen</translation>
    </message>
</context>
<context>
    <name>DiagnosePage</name>
    <message>
        <location filename="../qml/DiagnosePage.qml" line="76"/>
        <source>Optional: a host to try beyond the local network, e.g. </source>
        <translation>Optional: ein Host außerhalb des lokalen Netzes, z. B. </translation>
    </message>
    <message>
        <location filename="../qml/DiagnosePage.qml" line="76"/>
        <source> or 192.0.2.1</source>
        <translation> oder 192.0.2.1</translation>
    </message>
    <message>
        <location filename="../qml/DiagnosePage.qml" line="82"/>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <location filename="../qml/DiagnosePage.qml" line="94"/>
        <source>In addition to pinging the host, corvane tests a TCP connection to this port. The connection may succeed even if pings are blocked.</source>
        <translation>Zusätzlich zum Ping an den Host prüft corvane eine TCP-Verbindung zu diesem Port. Die Verbindung kann auch gelingen, wenn Pings blockiert werden.</translation>
    </message>
    <message>
        <location filename="../qml/DiagnosePage.qml" line="101"/>
        <source>Stop</source>
        <translation>Stoppen</translation>
    </message>
    <message>
        <location filename="../qml/DiagnosePage.qml" line="101"/>
        <source>Diagnose</source>
        <translation>Diagnostizieren</translation>
    </message>
    <message>
        <location filename="../qml/DiagnosePage.qml" line="105"/>
        <source>Checks the interfaces, the addresses and default routes, pings the gateways, asks the DNS servers, and tries the host given; a few pings each, a second apart.</source>
        <translation>Prüft die Schnittstellen, die Adressen und Standardrouten, pingt die Gateways, fragt die DNS-Server und versucht den angegebenen Host; jeweils einige Pings im Abstand von einer Sekunde.</translation>
    </message>
</context>
<context>
    <name>DiscoverOptions</name>
    <message>
        <location filename="../qml/DiscoverOptions.qml" line="58"/>
        <source>Guess IPv6 addresses from MAC addresses</source>
        <translation>IPv6-Adressen aus MAC-Adressen erraten</translation>
    </message>
    <message>
        <location filename="../qml/DiscoverOptions.qml" line="63"/>
        <source>Checks whether IPv6 addresses derived from the detected MAC addresses using EUI-64 respond. Printers and routers often use these addresses. Computers and phones usually use other identifiers.</source>
        <translation>Prüft, ob IPv6-Adressen antworten, die per EUI-64 aus den gefundenen MAC-Adressen abgeleitet sind. Drucker und Router nutzen oft solche Adressen, Computer und Telefone meist andere Kennungen.</translation>
    </message>
    <message>
        <location filename="../qml/DiscoverOptions.qml" line="69"/>
        <source>Look up names</source>
        <translation>Namen auflösen</translation>
    </message>
    <message>
        <location filename="../qml/DiscoverOptions.qml" line="74"/>
        <source>Asks the system&apos;s resolver for the names of the addresses found; home routers know their DHCP clients&apos; names.</source>
        <translation>Fragt den Resolver des Systems nach den Namen der gefundenen Adressen; Heimrouter kennen die Namen ihrer DHCP-Clients.</translation>
    </message>
    <message>
        <location filename="../qml/DiscoverOptions.qml" line="80"/>
        <source>Ask the machines</source>
        <translation>Geräte fragen</translation>
    </message>
    <message>
        <location filename="../qml/DiscoverOptions.qml" line="85"/>
        <source>Asks each machine found for its own name, by unicast: with Multicast DNS (Apple&apos;s devices, Linux, printers), LLMNR and NetBIOS (Windows), and for the services it announces (DNS-SD). These queries stay on the local link.</source>
        <translation>Fragt jedes gefundene Gerät per Unicast nach seinem eigenen Namen – mit Multicast DNS (Apple-Geräte, Linux, Drucker), LLMNR und NetBIOS (Windows) – und nach den Diensten, die es ankündigt (DNS-SD). Diese Anfragen bleiben im lokalen Netz.</translation>
    </message>
    <message>
        <location filename="../qml/DiscoverOptions.qml" line="91"/>
        <source>Keep watching</source>
        <translation>Weiter beobachten</translation>
    </message>
    <message>
        <location filename="../qml/DiscoverOptions.qml" line="96"/>
        <source>Once the sweep is done, keeps reading the system&apos;s neighbor cache, for machines that show up and addresses that change hands, until stopped.</source>
        <translation>Liest nach dem Suchlauf den Nachbarcache des Systems weiter, bis Sie stoppen: für Geräte, die auftauchen, und Adressen, die den Besitzer wechseln.</translation>
    </message>
    <message>
        <location filename="../qml/DiscoverOptions.qml" line="102"/>
        <source>Delay</source>
        <translation>Abstand</translation>
    </message>
    <message>
        <location filename="../qml/DiscoverOptions.qml" line="113"/>
        <source>The sweep&apos;s pace: the system is asked for one address per delay, no faster than one per 5 ms</source>
        <translation>Tempo des Suchlaufs: Pro Abstand wird das System nach einer Adresse gefragt, höchstens nach einer alle 5 ms</translation>
    </message>
    <message>
        <location filename="../qml/DiscoverOptions.qml" line="116"/>
        <source>ms between addresses</source>
        <translation>ms zwischen Adressen</translation>
    </message>
    <message>
        <location filename="../qml/DiscoverOptions.qml" line="121"/>
        <source>Workers</source>
        <translation>Worker</translation>
    </message>
    <message>
        <location filename="../qml/DiscoverOptions.qml" line="131"/>
        <source>How many addresses are resolved at once. An address nobody has keeps its worker until the system gives up on it, after about 3 s.</source>
        <translation>Wie viele Adressen gleichzeitig aufgelöst werden. Eine Adresse, die niemand hat, belegt ihren Worker, bis das System nach etwa 3 s aufgibt.</translation>
    </message>
    <message>
        <location filename="../qml/DiscoverOptions.qml" line="134"/>
        <source>at once</source>
        <translation>gleichzeitig</translation>
    </message>
</context>
<context>
    <name>DiscoverPage</name>
    <message>
        <location filename="../qml/DiscoverPage.qml" line="70"/>
        <source>The local networks, or addresses and ranges: e.g. 192.168.1.0/24, 10.0.0.1-50, 2001:db8::1-ff</source>
        <translation>Die lokalen Netze oder Adressen und Bereiche: z. B. 192.168.1.0/24, 10.0.0.1-50, 2001:db8::1-ff</translation>
    </message>
    <message>
        <location filename="../qml/DiscoverPage.qml" line="74"/>
        <source>Empty for the local networks. Otherwise addresses, prefixes and ranges, separated by commas: 192.168.1.7, 192.168.1.0/24, 192.168.1.10-50, 10.0.0-3.*, 2001:db8::1-ff. The button beside it lists the local networks.</source>
        <translation>Leer für die lokalen Netze. Sonst Adressen, Präfixe und Bereiche, durch Kommas getrennt: 192.168.1.7, 192.168.1.0/24, 192.168.1.10-50, 10.0.0-3.*, 2001:db8::1-ff. Die Schaltfläche daneben listet die lokalen Netze.</translation>
    </message>
    <message>
        <location filename="../qml/DiscoverPage.qml" line="85"/>
        <source>Local networks</source>
        <translation>Lokale Netze</translation>
    </message>
    <message>
        <location filename="../qml/DiscoverPage.qml" line="95"/>
        <source>IPv4</source>
        <translation>IPv4</translation>
    </message>
    <message>
        <location filename="../qml/DiscoverPage.qml" line="101"/>
        <source>Finds IPv4 hosts with ARP: the system asks for each address&apos;s MAC address.</source>
        <translation>Findet IPv4-Hosts per ARP: Das System fragt nach der MAC-Adresse jeder Adresse.</translation>
    </message>
    <message>
        <location filename="../qml/DiscoverPage.qml" line="107"/>
        <source>IPv6</source>
        <translation>IPv6</translation>
    </message>
    <message>
        <location filename="../qml/DiscoverPage.qml" line="113"/>
        <source>Finds IPv6 hosts with NDP, the Neighbor Discovery Protocol: a ping to all nodes on each link, and Neighbor Solicitations for the addresses given and guessed.</source>
        <translation>Findet IPv6-Hosts per NDP, dem Neighbor Discovery Protocol: ein Ping an alle Knoten in jedem lokalen Netz und Neighbor Solicitations für die angegebenen und erratenen Adressen.</translation>
    </message>
    <message>
        <location filename="../qml/DiscoverPage.qml" line="120"/>
        <source>Stop</source>
        <translation>Stoppen</translation>
    </message>
    <message>
        <location filename="../qml/DiscoverPage.qml" line="120"/>
        <source>Start</source>
        <translation>Starten</translation>
    </message>
    <message>
        <location filename="../qml/DiscoverPage.qml" line="461"/>
        <source>Action</source>
        <translation>Aktion</translation>
    </message>
    <message>
        <location filename="../qml/DiscoverPage.qml" line="466"/>
        <source>Wake on LAN</source>
        <translation>Wake on LAN</translation>
    </message>
    <message>
        <location filename="../qml/DiscoverPage.qml" line="494"/>
        <source>Export Graph as Image…</source>
        <translation>Graph als Bild exportieren…</translation>
    </message>
    <message>
        <location filename="../qml/NeighborGraphPane.qml" line="61"/>
        <source>Group by</source>
        <translation>Gruppieren nach</translation>
    </message>
    <message>
        <location filename="../qml/NeighborGraphPane.qml" line="74"/>
        <source>Router</source>
        <translation>Router</translation>
    </message>
    <message>
        <location filename="../qml/NeighborGraphPane.qml" line="79"/>
        <source>Host</source>
        <translation>Host</translation>
    </message>
    <message>
        <location filename="../qml/NeighborGraphPane.qml" line="84"/>
        <source>Private MAC address</source>
        <translation>Private MAC-Adresse</translation>
    </message>
    <message>
        <location filename="../qml/NeighborGraphPane.qml" line="90"/>
        <source>Address changed hands</source>
        <translation>Adresse mit neuem Besitzer</translation>
    </message>
    <message>
        <location filename="../qml/NeighborGraphPane.qml" line="234"/>
        <source>Start network discovery</source>
        <translation>Netzerkundung starten</translation>
    </message>
    <message>
        <location filename="../qml/NeighborGraphPane.qml" line="250"/>
        <source>Nothing found yet</source>
        <translation>Noch nichts gefunden</translation>
    </message>
    <message>
        <location filename="../qml/NeighborGraphPane.qml" line="250"/>
        <source>Nothing found</source>
        <translation>Nichts gefunden</translation>
    </message>
</context>
<context>
    <name>DnsOptions</name>
    <message>
        <location filename="../qml/DnsOptions.qml" line="14"/>
        <source>UDP, then TCP if truncated</source>
        <translation>UDP, bei Kürzung TCP</translation>
    </message>
    <message>
        <location filename="../qml/DnsOptions.qml" line="14"/>
        <source>UDP only</source>
        <translation>Nur UDP</translation>
    </message>
    <message>
        <location filename="../qml/DnsOptions.qml" line="14"/>
        <source>TCP only</source>
        <translation>Nur TCP</translation>
    </message>
    <message>
        <location filename="../qml/DnsOptions.qml" line="60"/>
        <source>Transport</source>
        <translation>Transport</translation>
    </message>
    <message>
        <location filename="../qml/DnsOptions.qml" line="72"/>
        <source>Class</source>
        <translation>Klasse</translation>
    </message>
    <message>
        <location filename="../qml/DnsOptions.qml" line="84"/>
        <source>More types</source>
        <translation>Weitere Typen</translation>
    </message>
    <message>
        <location filename="../qml/DnsOptions.qml" line="89"/>
        <source>e.g. TLSA NAPTR</source>
        <translation>z. B. TLSA NAPTR</translation>
    </message>
    <message>
        <location filename="../qml/DnsOptions.qml" line="92"/>
        <source>Types to ask for too, separated by spaces: names like TLSA, or TYPE and a number. ANY asks for ANY, which most servers answer with one record (RFC 8482).</source>
        <translation>Weitere abzufragende Typen, durch Leerzeichen getrennt: Namen wie TLSA oder TYPE und eine Zahl. ANY fragt nach ANY, worauf die meisten Server mit einem einzigen Eintrag antworten (RFC 8482).</translation>
    </message>
    <message>
        <location filename="../qml/DnsOptions.qml" line="100"/>
        <source>Recursion desired (RD)</source>
        <translation>Rekursion gewünscht (RD)</translation>
    </message>
    <message>
        <location filename="../qml/DnsOptions.qml" line="107"/>
        <source>Authenticated data (AD)</source>
        <translation>Authentifizierte Daten (AD)</translation>
    </message>
    <message>
        <location filename="../qml/DnsOptions.qml" line="114"/>
        <source>Checking disabled (CD)</source>
        <translation>Prüfung deaktiviert (CD)</translation>
    </message>
    <message>
        <location filename="../qml/DnsOptions.qml" line="121"/>
        <source>EDNS</source>
        <translation>EDNS</translation>
    </message>
    <message>
        <location filename="../qml/DnsOptions.qml" line="130"/>
        <source>UDP payload</source>
        <translation>UDP-Nutzlast</translation>
    </message>
    <message>
        <location filename="../qml/DnsOptions.qml" line="141"/>
        <source>bytes</source>
        <translation>Bytes</translation>
    </message>
    <message>
        <location filename="../qml/DnsOptions.qml" line="146"/>
        <source>DNSSEC records (DO)</source>
        <translation>DNSSEC-Einträge (DO)</translation>
    </message>
    <message>
        <location filename="../qml/DnsOptions.qml" line="154"/>
        <source>Server ID (NSID)</source>
        <translation>Server-ID (NSID)</translation>
    </message>
    <message>
        <location filename="../qml/DnsOptions.qml" line="162"/>
        <source>Timeout</source>
        <translation>Timeout</translation>
    </message>
    <message>
        <location filename="../qml/DnsOptions.qml" line="173"/>
        <source>ms per try</source>
        <translation>ms pro Versuch</translation>
    </message>
    <message>
        <location filename="../qml/DnsOptions.qml" line="178"/>
        <source>Tries</source>
        <translation>Versuche</translation>
    </message>
    <message>
        <location filename="../qml/DnsOptions.qml" line="188"/>
        <source>per server</source>
        <translation>pro Server</translation>
    </message>
    <message>
        <location filename="../qml/DnsOptions.qml" line="195"/>
        <source>Probe common names</source>
        <translation>Übliche Namen prüfen</translation>
    </message>
    <message>
        <location filename="../qml/DnsOptions.qml" line="199"/>
        <source>Also looks up common hosts like www and mail under the name, which a lookup of the name alone can&apos;t turn up</source>
        <translation>Sucht unter dem Namen auch übliche Hosts wie www und mail, die eine Abfrage des Namens allein nicht findet</translation>
    </message>
    <message>
        <location filename="../qml/DnsOptions.qml" line="204"/>
        <source>Edit list…</source>
        <translation>Liste bearbeiten…</translation>
    </message>
</context>
<context>
    <name>DnsPage</name>
    <message>
        <location filename="../qml/DnsPage.qml" line="38"/>
        <source>Domain name or IP address, e.g. </source>
        <translation>Domainname oder IP-Adresse, z. B. </translation>
    </message>
    <message>
        <location filename="../qml/DnsPage.qml" line="38"/>
        <source> or 192.0.2.1</source>
        <translation> oder 192.0.2.1</translation>
    </message>
    <message>
        <location filename="../qml/DnsPage.qml" line="54"/>
        <source>System: %1</source>
        <translation>System: %1</translation>
    </message>
    <message>
        <location filename="../qml/DnsPage.qml" line="55"/>
        <location filename="../qml/DnsPage.qml" line="302"/>
        <source>The system&apos;s servers</source>
        <translation>Die Server des Systems</translation>
    </message>
    <message>
        <location filename="../qml/DnsPage.qml" line="59"/>
        <source>Enter a DNS server and specify the port if it differs from 53. Leave this field blank to use the system DNS servers.</source>
        <translation>Geben Sie einen DNS-Server ein, mit Port, wenn er nicht 53 ist. Lassen Sie das Feld leer, um die DNS-Server des Systems zu nutzen.</translation>
    </message>
    <message>
        <location filename="../qml/DnsPage.qml" line="68"/>
        <source>Servers</source>
        <translation>Server</translation>
    </message>
    <message>
        <location filename="../qml/DnsPage.qml" line="81"/>
        <source>Stop</source>
        <translation>Stoppen</translation>
    </message>
    <message>
        <location filename="../qml/DnsPage.qml" line="81"/>
        <source>Query</source>
        <translation>Abfragen</translation>
    </message>
    <message>
        <location filename="../qml/DnsPage.qml" line="85"/>
        <source>Asks for %1</source>
        <translation>Fragt nach %1</translation>
    </message>
    <message>
        <location filename="../qml/DnsPage.qml" line="104"/>
        <source>Asks for the PTR records of %1</source>
        <translation>Fragt nach den PTR-Einträgen von %1</translation>
    </message>
    <message>
        <location filename="../qml/DnsPage.qml" line="129"/>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <location filename="../qml/DnsPage.qml" line="138"/>
        <source>The records of all the types asked for, or of one; picking one also shows its query&apos;s details</source>
        <translation>Die Einträge aller abgefragten Typen oder eines einzelnen; die Wahl eines Typs zeigt auch die Details seiner Abfrage</translation>
    </message>
    <message>
        <location filename="../qml/DnsPage.qml" line="149"/>
        <source>Records</source>
        <translation>Einträge</translation>
    </message>
    <message>
        <location filename="../qml/DnsPage.qml" line="158"/>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <location filename="../qml/DnsPage.qml" line="214"/>
        <source>A name with a CNAME record has no records of its own: servers follow it, and answer with the records of the name it leads to.</source>
        <translation>Ein Name mit einem CNAME-Eintrag hat keine eigenen Einträge: Server folgen ihm und antworten mit den Einträgen des Namens, auf den er verweist.</translation>
    </message>
    <message>
        <location filename="../qml/DnsPage.qml" line="259"/>
        <source>No records</source>
        <translation>Keine Einträge</translation>
    </message>
    <message>
        <location filename="../qml/DnsPage.qml" line="316"/>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <location filename="../qml/DnsPage.qml" line="337"/>
        <source>Copy Value</source>
        <translation>Wert kopieren</translation>
    </message>
</context>
<context>
    <name>DnsRecordList</name>
    <message>
        <location filename="../qml/DnsRecordList.qml" line="38"/>
        <source>Class</source>
        <translation>Klasse</translation>
    </message>
    <message>
        <location filename="../qml/DnsRecordList.qml" line="77"/>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <location filename="../qml/DnsRecordList.qml" line="82"/>
        <source>TTL</source>
        <translation>TTL</translation>
    </message>
    <message>
        <location filename="../qml/DnsRecordList.qml" line="93"/>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <location filename="../qml/DnsRecordList.qml" line="98"/>
        <source>Data</source>
        <translation>Daten</translation>
    </message>
    <message>
        <location filename="../qml/DnsRecordList.qml" line="179"/>
        <source>This data doesn&apos;t fit its type. It&apos;s shown as it came, in the generic format of RFC 3597:
%1</source>
        <translation>Diese Daten passen nicht zu ihrem Typ. Sie werden so gezeigt, wie sie kamen, im allgemeinen Format von RFC 3597:
%1</translation>
    </message>
</context>
<context>
    <name>ExportDialog</name>
    <message>
        <location filename="../qml/ExportDialog.qml" line="33"/>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <location filename="../qml/ExportDialog.qml" line="41"/>
        <source>Export Results as Text</source>
        <translation>Ergebnisse als Text exportieren</translation>
    </message>
    <message>
        <location filename="../qml/ExportDialog.qml" line="42"/>
        <source>Text files (*.txt)</source>
        <translation>Textdateien (*.txt)</translation>
    </message>
    <message>
        <location filename="../qml/ExportDialog.qml" line="42"/>
        <location filename="../qml/ExportDialog.qml" line="66"/>
        <location filename="../qml/ExportDialog.qml" line="78"/>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <location filename="../qml/ExportDialog.qml" line="52"/>
        <source>Export Results as CSV</source>
        <translation>Ergebnisse als CSV exportieren</translation>
    </message>
    <message>
        <location filename="../qml/ExportDialog.qml" line="59"/>
        <source>Export Signal History as CSV</source>
        <translation>Signalverlauf als CSV exportieren</translation>
    </message>
    <message>
        <location filename="../qml/ExportDialog.qml" line="66"/>
        <source>CSV files (*.csv)</source>
        <translation>CSV-Dateien (*.csv)</translation>
    </message>
    <message>
        <location filename="../qml/ExportDialog.qml" line="76"/>
        <source>Export Plot as Image</source>
        <translation>Diagramm als Bild exportieren</translation>
    </message>
    <message>
        <location filename="../qml/ExportDialog.qml" line="77"/>
        <source>PNG images (*.png)</source>
        <translation>PNG-Bilder (*.png)</translation>
    </message>
    <message>
        <location filename="../qml/ExportDialog.qml" line="77"/>
        <source>JPEG images (*.jpg *.jpeg)</source>
        <translation>JPEG-Bilder (*.jpg *.jpeg)</translation>
    </message>
    <message>
        <location filename="../qml/ExportDialog.qml" line="193"/>
        <source>Nothing was saved: the tab with these results was closed.</source>
        <translation>Nichts wurde gespeichert: Der Tab mit diesen Ergebnissen wurde geschlossen.</translation>
    </message>
    <message>
        <location filename="../qml/ExportDialog.qml" line="221"/>
        <source>Replace the existing file?</source>
        <translation>Die vorhandene Datei ersetzen?</translation>
    </message>
    <message>
        <location filename="../qml/ExportDialog.qml" line="228"/>
        <source>%1 already exists. Replacing it overwrites its contents.</source>
        <translation>%1 ist bereits vorhanden. Beim Ersetzen wird ihr Inhalt überschrieben.</translation>
    </message>
    <message>
        <location filename="../qml/ExportDialog.qml" line="235"/>
        <source>Replace</source>
        <translation>Ersetzen</translation>
    </message>
    <message>
        <location filename="../qml/ExportDialog.qml" line="240"/>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <location filename="../qml/ExportDialog.qml" line="261"/>
        <source>Export failed</source>
        <translation>Export fehlgeschlagen</translation>
    </message>
    <message>
        <location filename="../qml/ExportDialog.qml" line="275"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>FileDialog</name>
    <message>
        <location filename="../app/core/language_settings.cpp" line="28"/>
        <source>File name</source>
        <translation>Dateiname</translation>
    </message>
    <message>
        <location filename="../app/core/language_settings.cpp" line="29"/>
        <source>Filter</source>
        <translation>Filter</translation>
    </message>
</context>
<context>
    <name>InterfacesPage</name>
    <message>
        <location filename="../qml/InterfacesPage.qml" line="40"/>
        <source>Interfaces</source>
        <translation>Schnittstellen</translation>
    </message>
    <message>
        <location filename="../qml/InterfacesPage.qml" line="48"/>
        <source>Routes</source>
        <translation>Routen</translation>
    </message>
    <message>
        <location filename="../qml/InterfacesPage.qml" line="60"/>
        <source>Flush DNS Cache</source>
        <translation>DNS-Cache leeren</translation>
    </message>
    <message>
        <location filename="../qml/InterfacesPage.qml" line="65"/>
        <source>Empties the DNS cache of systemd-resolved, as resolvectl flush-caches does, so that names are looked up anew. Where systemd-resolved doesn&apos;t run, this system keeps no DNS cache to flush.</source>
        <translation>Leert den DNS-Cache von systemd-resolved wie resolvectl flush-caches, damit Namen neu aufgelöst werden. Wo systemd-resolved nicht läuft, hält dieses System keinen DNS-Cache, der zu leeren wäre.</translation>
    </message>
    <message>
        <location filename="../qml/InterfacesPage.qml" line="72"/>
        <source>Refresh</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <location filename="../qml/InterfacesPage.qml" line="77"/>
        <source>Reads the interfaces and routes anew, e.g. once a cable is plugged in or a VPN connects.</source>
        <translation>Liest Schnittstellen und Routen neu ein, z. B. wenn ein Kabel eingesteckt wird oder sich ein VPN verbindet.</translation>
    </message>
    <message>
        <location filename="../qml/InterfacesPage.qml" line="101"/>
        <source>Host name: %1</source>
        <translation>Hostname: %1</translation>
    </message>
    <message>
        <location filename="../qml/InterfacesPage.qml" line="121"/>
        <source>No network interfaces</source>
        <translation>Keine Netzwerkschnittstellen</translation>
    </message>
    <message>
        <location filename="../qml/InterfacesPage.qml" line="139"/>
        <source>Route to</source>
        <translation>Route zu</translation>
    </message>
    <message>
        <location filename="../qml/InterfacesPage.qml" line="144"/>
        <source>Host name or IP address, e.g. example.com, 192.0.2.1 or 2001:db8::1</source>
        <translation>Hostname oder IP-Adresse, z. B. example.com, 192.0.2.1 oder 2001:db8::1</translation>
    </message>
    <message>
        <location filename="../qml/InterfacesPage.qml" line="153"/>
        <source>Look Up</source>
        <translation>Ermitteln</translation>
    </message>
    <message>
        <location filename="../qml/InterfacesPage.qml" line="159"/>
        <source>Asks the system which route, interface and gateway it would send packets to the target by, and from which of its addresses. Sends nothing to the target; a host name resolves first.</source>
        <translation>Fragt das System, über welche Route, Schnittstelle und welches Gateway es Pakete an das Ziel senden würde, und von welcher seiner Adressen. Sendet nichts an das Ziel; ein Hostname wird zuerst aufgelöst.</translation>
    </message>
    <message>
        <location filename="../qml/InterfacesPage.qml" line="200"/>
        <source>The system&apos;s own routes</source>
        <translation>Routen des Systems</translation>
    </message>
    <message>
        <location filename="../qml/InterfacesPage.qml" line="205"/>
        <source>Lists the routes the system makes for itself too: loopback&apos;s, multicast&apos;s, broadcast&apos;s, and those of this computer&apos;s own addresses.</source>
        <translation>Listet auch die Routen, die das System für sich selbst anlegt: für Loopback, Multicast, Broadcast und die eigenen Adressen dieses Computers.</translation>
    </message>
    <message>
        <location filename="../qml/InterfacesPage.qml" line="218"/>
        <source>No routes</source>
        <translation>Keine Routen</translation>
    </message>
    <message>
        <location filename="../qml/InterfacesPage.qml" line="254"/>
        <source>Copy Value</source>
        <translation>Wert kopieren</translation>
    </message>
</context>
<context>
    <name>LinkFailedDialog</name>
    <message>
        <location filename="../qml/LinkFailedDialog.qml" line="21"/>
        <source>Couldn&apos;t open the page</source>
        <translation>Die Seite ließ sich nicht öffnen</translation>
    </message>
    <message>
        <location filename="../qml/LinkFailedDialog.qml" line="30"/>
        <source>No program on this computer opens it. It is here:</source>
        <translation>Kein Programm auf diesem Computer öffnet sie. Sie liegt hier:</translation>
    </message>
    <message>
        <location filename="../qml/LinkFailedDialog.qml" line="39"/>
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
    <name>NeighborList</name>
    <message>
        <location filename="../qml/NeighborList.qml" line="49"/>
        <source>Found at</source>
        <translation>Gefunden um</translation>
    </message>
    <message>
        <location filename="../qml/NeighborList.qml" line="79"/>
        <source>Addresses</source>
        <translation>Adressen</translation>
    </message>
    <message>
        <location filename="../qml/NeighborList.qml" line="84"/>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <location filename="../qml/NeighborList.qml" line="89"/>
        <source>MAC address</source>
        <translation>MAC-Adresse</translation>
    </message>
    <message>
        <location filename="../qml/NeighborList.qml" line="94"/>
        <source>Interface</source>
        <translation>Schnittstelle</translation>
    </message>
    <message>
        <location filename="../qml/NeighborList.qml" line="99"/>
        <source>Found by</source>
        <translation>Gefunden per</translation>
    </message>
    <message>
        <location filename="../qml/NeighborList.qml" line="180"/>
        <source>no address now</source>
        <translation>derzeit keine Adresse</translation>
    </message>
    <message>
        <location filename="../qml/NeighborList.qml" line="193"/>
        <source>router</source>
        <translation>Router</translation>
    </message>
    <message>
        <location filename="../qml/NeighborList.qml" line="229"/>
        <source>address changed hands</source>
        <translation>Adresse mit neuem Besitzer</translation>
    </message>
    <message>
        <location filename="../qml/NeighborList.qml" line="244"/>
        <source>private</source>
        <translation>privat</translation>
    </message>
</context>
<context>
    <name>PathMtuList</name>
    <message>
        <location filename="../qml/PathMtuList.qml" line="70"/>
        <source>#</source>
        <translation>#</translation>
    </message>
    <message>
        <location filename="../qml/PathMtuList.qml" line="75"/>
        <source>Time</source>
        <translation>Zeit</translation>
    </message>
    <message>
        <location filename="../qml/PathMtuList.qml" line="79"/>
        <source>Bytes</source>
        <translation>Bytes</translation>
    </message>
    <message>
        <location filename="../qml/PathMtuList.qml" line="84"/>
        <source>Response</source>
        <translation>Antwort</translation>
    </message>
    <message>
        <location filename="../qml/PathMtuList.qml" line="89"/>
        <source>RTT</source>
        <translation>RTT</translation>
    </message>
</context>
<context>
    <name>PathMtuPage</name>
    <message>
        <location filename="../qml/PathMtuPage.qml" line="40"/>
        <source>Host name or IP address, e.g. example.com, 192.0.2.1 or 2001:db8::1</source>
        <translation>Hostname oder IP-Adresse, z. B. example.com, 192.0.2.1 oder 2001:db8::1</translation>
    </message>
    <message>
        <location filename="../qml/PathMtuPage.qml" line="150"/>
        <source>Interval</source>
        <translation>Intervall</translation>
    </message>
    <message>
        <location filename="../qml/PathMtuPage.qml" line="167"/>
        <source>Timeout</source>
        <translation>Timeout</translation>
    </message>
    <message>
        <location filename="../qml/PathMtuPage.qml" line="183"/>
        <source>Tries per size</source>
        <translation>Versuche pro Größe</translation>
    </message>
    <message>
        <location filename="../qml/PathMtuPage.qml" line="162"/>
        <location filename="../qml/PathMtuPage.qml" line="178"/>
        <source>ms</source>
        <translation>ms</translation>
    </message>
    <message>
        <location filename="../qml/PathMtuPage.qml" line="193"/>
        <source>How often a size that gets no answer is tried before it counts as too big: an echo request may be lost on the way, which says nothing of its size.</source>
        <translation>Wie oft eine Größe ohne Antwort versucht wird, bevor sie als zu groß gilt: Eine Echoanforderung kann unterwegs verloren gehen, was nichts über ihre Größe aussagt.</translation>
    </message>
</context>
<context>
    <name>PingOptions</name>
    <message>
        <location filename="../qml/PingOptions.qml" line="56"/>
        <source>TTL, payload and Don&apos;t fragment are ICMP&apos;s: TCP connects go out as the system sends them.</source>
        <translation>TTL, Nutzlast und „Nicht fragmentieren“ gelten nur für ICMP: TCP-Verbindungen gehen so hinaus, wie das System sie sendet.</translation>
    </message>
    <message>
        <location filename="../qml/PingOptions.qml" line="70"/>
        <source>TTL</source>
        <translation>TTL</translation>
    </message>
    <message>
        <location filename="../qml/PingOptions.qml" line="85"/>
        <source>Payload</source>
        <translation>Nutzlast</translation>
    </message>
    <message>
        <location filename="../qml/PingOptions.qml" line="98"/>
        <source>bytes (%1-byte packet)</source>
        <translation>Bytes (Paket mit %1 Byte)</translation>
    </message>
    <message>
        <location filename="../qml/PingOptions.qml" line="104"/>
        <source>Interval</source>
        <translation>Intervall</translation>
    </message>
    <message>
        <location filename="../qml/PingOptions.qml" line="116"/>
        <location filename="../qml/PingOptions.qml" line="132"/>
        <source>ms</source>
        <translation>ms</translation>
    </message>
    <message>
        <location filename="../qml/PingOptions.qml" line="121"/>
        <source>Timeout</source>
        <translation>Timeout</translation>
    </message>
    <message>
        <location filename="../qml/PingOptions.qml" line="137"/>
        <source>Don&apos;t fragment</source>
        <translation>Nicht fragmentieren</translation>
    </message>
</context>
<context>
    <name>PingPage</name>
    <message>
        <location filename="../qml/PingPage.qml" line="13"/>
        <source>ICMP echo</source>
        <translation>ICMP-Echo</translation>
    </message>
    <message>
        <location filename="../qml/PingPage.qml" line="13"/>
        <source>TCP connect</source>
        <translation>TCP-Verbindung</translation>
    </message>
    <message>
        <location filename="../qml/PingPage.qml" line="40"/>
        <source>Host name or IP address, e.g. example.com, 192.0.2.1 or 2001:db8::1</source>
        <translation>Hostname oder IP-Adresse, z. B. example.com, 192.0.2.1 oder 2001:db8::1</translation>
    </message>
    <message>
        <location filename="../qml/PingPage.qml" line="78"/>
        <source>ICMP echo requests, as ping sends them; or TCP connects to a port, each closed again at once, for hosts and networks that don&apos;t answer ICMP. The service sees the connections, and may log them.</source>
        <translation>ICMP-Echoanforderungen, wie ping sie sendet; oder TCP-Verbindungen zu einem Port, jede sofort wieder geschlossen, für Hosts und Netze, die nicht auf ICMP antworten. Der Dienst sieht die Verbindungen und protokolliert sie womöglich.</translation>
    </message>
    <message>
        <location filename="../qml/PingPage.qml" line="85"/>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <location filename="../qml/PingPage.qml" line="152"/>
        <source>Session:</source>
        <translation>Sitzung:</translation>
    </message>
    <message>
        <location filename="../qml/PingPage.qml" line="233"/>
        <source>Export Plot as Image…</source>
        <translation>Diagramm als Bild exportieren…</translation>
    </message>
</context>
<context>
    <name>PingResultList</name>
    <message>
        <location filename="../qml/PingResultList.qml" line="79"/>
        <source>#</source>
        <translation>#</translation>
    </message>
    <message>
        <location filename="../qml/PingResultList.qml" line="84"/>
        <source>Time</source>
        <translation>Zeit</translation>
    </message>
    <message>
        <location filename="../qml/PingResultList.qml" line="88"/>
        <source>Reply from</source>
        <translation>Antwort von</translation>
    </message>
    <message>
        <location filename="../qml/PingResultList.qml" line="93"/>
        <source>TTL</source>
        <translation>TTL</translation>
    </message>
    <message>
        <location filename="../qml/PingResultList.qml" line="98"/>
        <source>RTT</source>
        <translation>RTT</translation>
    </message>
</context>
<context>
    <name>PlaceholderPage</name>
    <message>
        <location filename="../qml/PlaceholderPage.qml" line="16"/>
        <source>%1 is not implemented yet.</source>
        <translation>%1 ist noch nicht umgesetzt.</translation>
    </message>
</context>
<context>
    <name>PortScanList</name>
    <message>
        <location filename="../qml/PortScanList.qml" line="84"/>
        <source>Ports</source>
        <translation>Ports</translation>
    </message>
    <message>
        <location filename="../qml/PortScanList.qml" line="88"/>
        <source>Tested</source>
        <translation>Getestet</translation>
    </message>
    <message>
        <location filename="../qml/PortScanList.qml" line="92"/>
        <source>Open</source>
        <translation>Offen</translation>
    </message>
    <message>
        <location filename="../qml/PortScanList.qml" line="97"/>
        <source>Closed</source>
        <translation>Geschlossen</translation>
    </message>
    <message>
        <location filename="../qml/PortScanList.qml" line="102"/>
        <source>Timed out</source>
        <translation>Timeout</translation>
    </message>
    <message>
        <location filename="../qml/PortScanList.qml" line="111"/>
        <source>Unreachable</source>
        <translation>Unerreichbar</translation>
    </message>
    <message>
        <location filename="../qml/PortScanList.qml" line="121"/>
        <source>Failed</source>
        <translation>Fehlgeschlagen</translation>
    </message>
    <message>
        <location filename="../qml/PortScanList.qml" line="107"/>
        <source>Nothing answered: a firewall drops the connects, usually. Whether something listens behind it can&apos;t be told from here.</source>
        <translation>Nichts hat geantwortet: Meist verwirft eine Firewall die Verbindungsversuche. Ob dahinter etwas lauscht, lässt sich von hier aus nicht sagen.</translation>
    </message>
    <message>
        <location filename="../qml/PortScanList.qml" line="117"/>
        <source>An ICMP error came back instead of an answer: a firewall that rejects, usually, or no route to the host.</source>
        <translation>Statt einer Antwort kam ein ICMP-Fehler zurück: meist von einer Firewall, die abweist, oder weil es keine Route zum Host gibt.</translation>
    </message>
    <message>
        <location filename="../qml/PortScanList.qml" line="213"/>
        <source>%1 of %2</source>
        <translation>%1 von %2</translation>
    </message>
    <message>
        <location filename="../qml/PortScanList.qml" line="285"/>
        <source>The service registered for this port. What really listens there may be something else.</source>
        <translation>Der für diesen Port registrierte Dienst. Was dort wirklich lauscht, kann etwas anderes sein.</translation>
    </message>
    <message>
        <location filename="../qml/PortScanList.qml" line="273"/>
        <source>open</source>
        <translation>offen</translation>
    </message>
</context>
<context>
    <name>PortScanOptions</name>
    <message>
        <location filename="../qml/PortScanOptions.qml" line="77"/>
        <source>Delay</source>
        <translation>Abstand</translation>
    </message>
    <message>
        <location filename="../qml/PortScanOptions.qml" line="69"/>
        <source>How long each port may take to answer. The system sends the SYN again after a second, so that a lost one doesn&apos;t hide an open port.</source>
        <translation>Wie lange jeder Port für eine Antwort brauchen darf. Das System sendet das SYN nach einer Sekunde erneut, damit ein verlorenes keinen offenen Port verbirgt.</translation>
    </message>
    <message>
        <location filename="../qml/PortScanOptions.qml" line="106"/>
        <source>How many ports are tried at once. A port that doesn&apos;t answer keeps its worker for the whole timeout, so more workers get through firewalled ports sooner.</source>
        <translation>Wie viele Ports gleichzeitig versucht werden. Ein Port, der nicht antwortet, belegt seinen Worker für den ganzen Timeout; mit mehr Workern geht es durch Ports hinter Firewalls schneller.</translation>
    </message>
    <message>
        <location filename="../qml/PortScanOptions.qml" line="88"/>
        <source>The scan&apos;s pace: one connect starts per delay, no faster than one per 5 ms</source>
        <translation>Zeitabstand zwischen den Verbindungsversuchen. Alle 5 ms beginnt höchstens ein Versuch.</translation>
    </message>
    <message>
        <location filename="../qml/PortScanOptions.qml" line="58"/>
        <source>Timeout</source>
        <translation>Timeout</translation>
    </message>
    <message>
        <location filename="../qml/PortScanOptions.qml" line="96"/>
        <source>Workers</source>
        <translation>Worker</translation>
    </message>
    <message>
        <location filename="../qml/PortScanOptions.qml" line="109"/>
        <source>connects at once</source>
        <translation>Verbindungsversuche gleichzeitig</translation>
    </message>
    <message>
        <location filename="../qml/PortScanOptions.qml" line="72"/>
        <source>ms</source>
        <translation>ms</translation>
    </message>
    <message>
        <location filename="../qml/PortScanOptions.qml" line="91"/>
        <source>ms between connects</source>
        <translation>ms zwischen Verbindungsversuchen</translation>
    </message>
</context>
<context>
    <name>PortScanPage</name>
    <message>
        <location filename="../qml/PortScanPage.qml" line="33"/>
        <source>Host name or IP address, e.g. server.example.com, 192.0.2.1 or 2001:db8::1</source>
        <translation>Hostname oder IP-Adresse, z. B. server.example.com, 192.0.2.1 oder 2001:db8::1</translation>
    </message>
    <message>
        <location filename="../qml/PortScanPage.qml" line="78"/>
        <source>Port lists</source>
        <translation>Portlisten</translation>
    </message>
    <message>
        <location filename="../qml/PortScanPage.qml" line="55"/>
        <source>Ports</source>
        <translation>Ports</translation>
    </message>
    <message>
        <location filename="../qml/PortScanPage.qml" line="93"/>
        <source>Ports to scan: %1</source>
        <translation>Zu scannende Ports: %1</translation>
    </message>
    <message>
        <location filename="../qml/PortScanPage.qml" line="69"/>
        <source>Ports, and ranges of them, separated by commas: e.g. 22, 80, 8000-8100. The button beside it has lists of them.</source>
        <translation>Ports und Portbereiche, durch Kommas getrennt: z. B. 22, 80, 8000-8100. Die Schaltfläche daneben hat Listen davon.</translation>
    </message>
    <message>
        <location filename="../qml/PortScanPage.qml" line="65"/>
        <source>e.g. 22, 80, 8000-8100</source>
        <translation>z. B. 22, 80, 8000-8100</translation>
    </message>
</context>
<context>
    <name>ProbeTargetRow</name>
    <message>
        <location filename="../qml/ProbeTargetRow.qml" line="38"/>
        <source>IPv4</source>
        <translation>IPv4</translation>
    </message>
    <message>
        <location filename="../qml/ProbeTargetRow.qml" line="48"/>
        <source>IPv6</source>
        <translation>IPv6</translation>
    </message>
    <message>
        <location filename="../qml/ProbeTargetRow.qml" line="65"/>
        <source>Stop</source>
        <translation>Stoppen</translation>
    </message>
    <message>
        <location filename="../qml/ProbeTargetRow.qml" line="65"/>
        <source>Start</source>
        <translation>Starten</translation>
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
    <name>RouteList</name>
    <message>
        <location filename="../qml/RouteList.qml" line="68"/>
        <source>Destination</source>
        <translation>Ziel</translation>
    </message>
    <message>
        <location filename="../qml/RouteList.qml" line="73"/>
        <source>Gateway</source>
        <translation>Gateway</translation>
    </message>
    <message>
        <location filename="../qml/RouteList.qml" line="78"/>
        <source>Interface</source>
        <translation>Schnittstelle</translation>
    </message>
    <message>
        <location filename="../qml/RouteList.qml" line="83"/>
        <source>Metric</source>
        <translation>Metrik</translation>
    </message>
    <message>
        <location filename="../qml/RouteList.qml" line="89"/>
        <source>Origin</source>
        <translation>Herkunft</translation>
    </message>
    <message>
        <location filename="../qml/RouteList.qml" line="157"/>
        <source>default</source>
        <translation>Standard</translation>
    </message>
    <message>
        <location filename="../qml/RouteList.qml" line="167"/>
        <source>On-link</source>
        <translation>Direkt verbunden</translation>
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
    <name>SocketList</name>
    <message>
        <location filename="../qml/SocketList.qml" line="155"/>
        <source>Protocol</source>
        <translation>Protokoll</translation>
    </message>
    <message>
        <location filename="../qml/SocketList.qml" line="161"/>
        <source>Process</source>
        <translation>Prozess</translation>
    </message>
    <message>
        <location filename="../qml/SocketList.qml" line="164"/>
        <source>Sockets of other users&apos; processes show no program unless this program runs as root.</source>
        <translation>Bei Sockets von Prozessen anderer Benutzer fehlt das Programm, außer dieses Programm läuft als root.</translation>
    </message>
    <message>
        <location filename="../qml/SocketList.qml" line="172"/>
        <source>Local address</source>
        <translation>Lokale Adresse</translation>
    </message>
    <message>
        <location filename="../qml/SocketList.qml" line="178"/>
        <source>Local port</source>
        <translation>Lokaler Port</translation>
    </message>
    <message>
        <location filename="../qml/SocketList.qml" line="184"/>
        <source>Remote address</source>
        <translation>Remoteadresse</translation>
    </message>
    <message>
        <location filename="../qml/SocketList.qml" line="190"/>
        <source>Remote port</source>
        <translation>Remoteport</translation>
    </message>
    <message>
        <location filename="../qml/SocketList.qml" line="196"/>
        <source>State</source>
        <translation>Zustand</translation>
    </message>
    <message>
        <location filename="../qml/SocketList.qml" line="202"/>
        <source>Since</source>
        <translation>Seit</translation>
    </message>
    <message>
        <location filename="../qml/SocketList.qml" line="208"/>
        <source>Name</source>
        <translation>Name</translation>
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
    <name>TabMenu</name>
    <message>
        <location filename="../qml/TabMenu.qml" line="16"/>
        <source>Move to New Window</source>
        <translation>In neues Fenster verschieben</translation>
    </message>
    <message>
        <location filename="../qml/TabMenu.qml" line="24"/>
        <source>Close Tab</source>
        <translation>Tab schließen</translation>
    </message>
    <message>
        <location filename="../qml/TabMenu.qml" line="29"/>
        <source>Close Other Tabs</source>
        <translation>Andere Tabs schließen</translation>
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
        <location filename="../qml/TargetField.qml" line="138"/>
        <source>Earlier targets</source>
        <translation>Frühere Ziele</translation>
    </message>
    <message>
        <location filename="../qml/TargetField.qml" line="224"/>
        <location filename="../qml/TargetField.qml" line="225"/>
        <source>Forget this entry</source>
        <translation>Diesen Eintrag vergessen</translation>
    </message>
</context>
<context>
    <name>ToolTabButton</name>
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
        <location filename="../qml/TraceHopList.qml" line="101"/>
        <source>#</source>
        <translation>#</translation>
    </message>
    <message>
        <location filename="../qml/TraceHopList.qml" line="102"/>
        <source>Host</source>
        <translation>Host</translation>
    </message>
    <message>
        <location filename="../qml/TraceHopList.qml" line="39"/>
        <source>Loss</source>
        <translation>Verlust</translation>
    </message>
    <message>
        <location filename="../qml/TraceHopList.qml" line="40"/>
        <source>No Reply</source>
        <translation>Keine Antwort</translation>
    </message>
    <message>
        <location filename="../qml/TraceHopList.qml" line="41"/>
        <source>Rounds</source>
        <translation>Runden</translation>
    </message>
    <message>
        <location filename="../qml/TraceHopList.qml" line="42"/>
        <source>Last</source>
        <translation>Letzte</translation>
    </message>
    <message>
        <location filename="../qml/TraceHopList.qml" line="43"/>
        <source>Avg</source>
        <translation>Mittel</translation>
    </message>
    <message>
        <location filename="../qml/TraceHopList.qml" line="44"/>
        <source>Best</source>
        <translation>Minimum</translation>
    </message>
    <message>
        <location filename="../qml/TraceHopList.qml" line="45"/>
        <source>Worst</source>
        <translation>Maximum</translation>
    </message>
    <message>
        <location filename="../qml/TraceHopList.qml" line="136"/>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <location filename="../qml/TraceHopList.qml" line="221"/>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <location filename="../qml/TraceHopList.qml" line="232"/>
        <source>+%1</source>
        <translation>+%1</translation>
    </message>
    <message>
        <location filename="../qml/TraceHopList.qml" line="18"/>
        <source>A round counts as lost if all 3 attempts
at this hop go unanswered.</source>
        <translation>Bleiben alle 3 Versuche an diesem Hop ohne Antwort,
zählt die Runde als verloren.</translation>
    </message>
    <message>
        <location filename="../qml/TraceHopList.qml" line="117"/>
        <source>Unanswered ICMP probes as a share of all attempts, including retries.</source>
        <translation>Anteil unbeantworteter ICMP-Anfragen an allen Versuchen einschließlich Wiederholungen.</translation>
    </message>
    <message>
        <location filename="../qml/TraceHopList.qml" line="245"/>
        <source>Rounds lost: %1 of %2</source>
        <translation>Verlorene Runden: %1 von %2</translation>
    </message>
    <message>
        <location filename="../qml/TraceHopList.qml" line="248"/>
        <source>Later hops lose less. This router may limit its replies.</source>
        <translation>Spätere Hops zeigen weniger Verlust. Dieser Router begrenzt möglicherweise seine Antworten.</translation>
    </message>
</context>
<context>
    <name>TraceOptions</name>
    <message>
        <location filename="../qml/TraceOptions.qml" line="59"/>
        <source>Max hops</source>
        <translation>Max. Hops</translation>
    </message>
    <message>
        <location filename="../qml/TraceOptions.qml" line="75"/>
        <source>Stop after</source>
        <translation>Anhalten nach</translation>
    </message>
    <message>
        <location filename="../qml/TraceOptions.qml" line="90"/>
        <source>rounds</source>
        <translation>Runden</translation>
    </message>
    <message>
        <location filename="../qml/TraceOptions.qml" line="95"/>
        <source>Interval</source>
        <translation>Intervall</translation>
    </message>
    <message>
        <location filename="../qml/TraceOptions.qml" line="107"/>
        <source>ms between probes</source>
        <translation>ms zwischen Anfragen</translation>
    </message>
    <message>
        <location filename="../qml/TraceOptions.qml" line="112"/>
        <source>Timeout</source>
        <translation>Timeout</translation>
    </message>
    <message>
        <location filename="../qml/TraceOptions.qml" line="123"/>
        <source>ms</source>
        <translation>ms</translation>
    </message>
    <message>
        <location filename="../qml/TraceOptions.qml" line="128"/>
        <source>Payload</source>
        <translation>Nutzlast</translation>
    </message>
    <message>
        <location filename="../qml/TraceOptions.qml" line="139"/>
        <source>bytes</source>
        <translation>Bytes</translation>
    </message>
    <message>
        <location filename="../qml/TraceOptions.qml" line="144"/>
        <source>Look up host names</source>
        <translation>Hostnamen auflösen</translation>
    </message>
</context>
<context>
    <name>TracePage</name>
    <message>
        <location filename="../qml/TracePage.qml" line="34"/>
        <source>Host name or IP address, e.g. example.com, 192.0.2.1 or 2001:db8::1</source>
        <translation>Hostname oder IP-Adresse, z. B. example.com, 192.0.2.1 oder 2001:db8::1</translation>
    </message>
    <message>
        <location filename="../qml/TracePage.qml" line="195"/>
        <source>Export Plot as Image…</source>
        <translation>Diagramm als Bild exportieren…</translation>
    </message>
</context>
<context>
    <name>WhoisPage</name>
    <message>
        <location filename="../qml/WhoisPage.qml" line="59"/>
        <source>Domain name, IP address or AS number, e.g. example.com, 192.0.2.1 or AS64496</source>
        <translation>Domainname, IP-Adresse oder AS-Nummer, z. B. example.com, 192.0.2.1 oder AS64496</translation>
    </message>
    <message>
        <location filename="../qml/WhoisPage.qml" line="68"/>
        <source>Stop</source>
        <translation>Stoppen</translation>
    </message>
    <message>
        <location filename="../qml/WhoisPage.qml" line="68"/>
        <source>Look up</source>
        <translation>Abfragen</translation>
    </message>
    <message>
        <location filename="../qml/WhoisPage.qml" line="133"/>
        <source>Copy Selected Text</source>
        <translation>Markierten Text kopieren</translation>
    </message>
    <message>
        <location filename="../qml/WhoisPage.qml" line="143"/>
        <source>Copy All Text</source>
        <translation>Gesamten Text kopieren</translation>
    </message>
</context>
<context>
    <name>WifiPage</name>
    <message>
        <location filename="../qml/WifiPage.qml" line="14"/>
        <source>All bands</source>
        <translation>Alle Bänder</translation>
    </message>
    <message>
        <location filename="../qml/WifiPage.qml" line="14"/>
        <source>2.4 GHz</source>
        <translation>2,4 GHz</translation>
    </message>
    <message>
        <location filename="../qml/WifiPage.qml" line="14"/>
        <source>5 GHz</source>
        <translation>5 GHz</translation>
    </message>
    <message>
        <location filename="../qml/WifiPage.qml" line="14"/>
        <source>6 GHz</source>
        <translation>6 GHz</translation>
    </message>
    <message>
        <location filename="../qml/WifiPage.qml" line="15"/>
        <source>All types</source>
        <translation>Alle Typen</translation>
    </message>
    <message>
        <location filename="../qml/WifiPage.qml" line="15"/>
        <source>Access points</source>
        <translation>Access Points</translation>
    </message>
    <message>
        <location filename="../qml/WifiPage.qml" line="15"/>
        <source>Wi-Fi Direct</source>
        <translation>Wi-Fi Direct</translation>
    </message>
    <message>
        <location filename="../qml/WifiPage.qml" line="16"/>
        <source>Ad hoc</source>
        <translation>Ad-hoc</translation>
    </message>
    <message>
        <location filename="../qml/WifiPage.qml" line="16"/>
        <source>Mesh</source>
        <translation>Mesh</translation>
    </message>
    <message>
        <location filename="../qml/WifiPage.qml" line="65"/>
        <source>Repeat</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <location filename="../qml/WifiPage.qml" line="71"/>
        <source>Interval</source>
        <translation>Intervall</translation>
    </message>
    <message>
        <location filename="../qml/WifiPage.qml" line="97"/>
        <source>Stop</source>
        <translation>Stoppen</translation>
    </message>
    <message>
        <location filename="../qml/WifiPage.qml" line="97"/>
        <source>Scan</source>
        <translation>Scannen</translation>
    </message>
    <message>
        <location filename="../qml/WifiPage.qml" line="105"/>
        <source>Starting a Wi-Fi scan needs the CAP_NET_ADMIN capability; without it the list shows the networks the system saw last. Scans can briefly increase network latency.</source>
        <translation>Ein WLAN-Scan braucht die Capability CAP_NET_ADMIN; ohne sie zeigt die Liste die Netze, die das System zuletzt gesehen hat. Scans können die Netzwerklatenz kurz erhöhen.</translation>
    </message>
    <message>
        <location filename="../qml/WifiPage.qml" line="173"/>
        <source>Show list</source>
        <translation>Als Liste</translation>
    </message>
    <message>
        <location filename="../qml/WifiPage.qml" line="173"/>
        <source>Show chart</source>
        <translation>Als Diagramm</translation>
    </message>
    <message>
        <location filename="../qml/WifiPage.qml" line="196"/>
        <source>Channels</source>
        <translation>Kanäle</translation>
    </message>
    <message>
        <location filename="../qml/WifiPage.qml" line="206"/>
        <source>Signal history</source>
        <translation>Signalverlauf</translation>
    </message>
    <message>
        <location filename="../qml/WifiPage.qml" line="218"/>
        <source>Primary channel and signal strength; markers do not measure channel occupancy.</source>
        <translation>Primärkanal und Signalstärke; die Markierungen messen nicht die Kanalauslastung.</translation>
    </message>
    <message>
        <location filename="../qml/WifiPage.qml" line="506"/>
        <source>Export Signal History as CSV…</source>
        <translation>Signalverlauf als CSV exportieren…</translation>
    </message>
    <message>
        <location filename="../qml/WifiPage.qml" line="515"/>
        <source>Export Plot as Image…</source>
        <translation>Diagramm als Bild exportieren…</translation>
    </message>
    <message>
        <location filename="../qml/WifiNetworkList.qml" line="66"/>
        <source>Network / BSSID</source>
        <translation>Netzwerk / BSSID</translation>
    </message>
    <message>
        <location filename="../qml/WifiNetworkList.qml" line="71"/>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <location filename="../qml/WifiNetworkList.qml" line="76"/>
        <source>Signal</source>
        <translation>Signal</translation>
    </message>
    <message>
        <location filename="../qml/WifiNetworkList.qml" line="81"/>
        <source>Band</source>
        <translation>Band</translation>
    </message>
    <message>
        <location filename="../qml/WifiNetworkList.qml" line="86"/>
        <source>Channel</source>
        <translation>Kanal</translation>
    </message>
    <message>
        <location filename="../qml/WifiNetworkList.qml" line="91"/>
        <source>Width</source>
        <translation>Breite</translation>
    </message>
    <message>
        <location filename="../qml/WifiNetworkList.qml" line="96"/>
        <source>Security</source>
        <translation>Sicherheit</translation>
    </message>
    <message>
        <location filename="../qml/WifiNetworkList.qml" line="143"/>
        <source>%1 (connected)</source>
        <translation>%1 (verbunden)</translation>
    </message>
</context>
<context>
    <name>WindowButtons</name>
    <message>
        <location filename="../qml/WindowButtons.qml" line="78"/>
        <source>Minimize</source>
        <translation>Minimieren</translation>
    </message>
    <message>
        <location filename="../qml/WindowButtons.qml" line="85"/>
        <source>Restore Down</source>
        <translation>Verkleinern</translation>
    </message>
    <message>
        <location filename="../qml/WindowButtons.qml" line="85"/>
        <source>Maximize</source>
        <translation>Maximieren</translation>
    </message>
    <message>
        <location filename="../qml/WindowButtons.qml" line="93"/>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>corvane::app::BackendText</name>
    <message>
        <location filename="../app/core/backend_texts.cpp" line="10"/>
        <source>All ICMP sequence numbers are in use</source>
        <translation>Alle ICMP-Sequenznummern sind belegt</translation>
    </message>
    <message>
        <location filename="../app/core/backend_texts.cpp" line="11"/>
        <source>No Wi-Fi adapter is available</source>
        <translation>Kein WLAN-Adapter verfügbar</translation>
    </message>
    <message>
        <location filename="../app/core/backend_texts.cpp" line="12"/>
        <source>The Wi-Fi radio is turned off</source>
        <translation>Der WLAN-Funk ist ausgeschaltet</translation>
    </message>
    <message>
        <location filename="../app/core/backend_texts.cpp" line="13"/>
        <source>The Wi-Fi scan failed</source>
        <translation>Der WLAN-Scan ist fehlgeschlagen</translation>
    </message>
    <message>
        <location filename="../app/core/backend_texts.cpp" line="14"/>
        <source>Starting a scan needs the CAP_NET_ADMIN capability; showing the networks the system saw last</source>
        <translation>Ein Scan braucht die Capability CAP_NET_ADMIN; gezeigt werden die Netze, die das System zuletzt gesehen hat</translation>
    </message>
    <message>
        <location filename="../app/core/backend_texts.cpp" line="17"/>
        <source>Wi-Fi adapters aren&apos;t supported by this backend</source>
        <translation>WLAN-Adapter werden von diesem Backend nicht unterstützt</translation>
    </message>
    <message>
        <location filename="../app/core/backend_texts.cpp" line="18"/>
        <source>Wi-Fi scanning isn&apos;t supported by this backend</source>
        <translation>WLAN-Scans werden von diesem Backend nicht unterstützt</translation>
    </message>
    <message>
        <location filename="../app/core/backend_texts.cpp" line="19"/>
        <source>Not a DNS message</source>
        <translation>Keine DNS-Nachricht</translation>
    </message>
    <message>
        <location filename="../app/core/backend_texts.cpp" line="20"/>
        <source>The message is shorter than a DNS header.</source>
        <translation>Die Nachricht ist kürzer als ein DNS-Header.</translation>
    </message>
    <message>
        <location filename="../app/core/backend_texts.cpp" line="21"/>
        <source>The message ends within its records, or one of them is malformed.</source>
        <translation>Die Nachricht endet mitten in ihren Einträgen, oder einer davon ist fehlerhaft.</translation>
    </message>
    <message>
        <location filename="../app/core/backend_texts.cpp" line="23"/>
        <source>The message that came back is no response: its QR bit is clear.</source>
        <translation>Die zurückgekommene Nachricht ist keine Antwort: Ihr QR-Bit ist nicht gesetzt.</translation>
    </message>
    <message>
        <location filename="../app/core/backend_texts.cpp" line="25"/>
        <source>The query holds a line break or another control character.</source>
        <translation>Die Anfrage enthält einen Zeilenumbruch oder ein anderes Steuerzeichen.</translation>
    </message>
    <message>
        <location filename="../app/core/backend_texts.cpp" line="27"/>
        <source>The response has neither a question nor an error code.</source>
        <translation>Die Antwort hat weder eine Frage noch einen Fehlercode.</translation>
    </message>
    <message>
        <location filename="../app/core/backend_texts.cpp" line="29"/>
        <source>The server closed the connection before it answered.</source>
        <translation>Der Server hat die Verbindung geschlossen, bevor er geantwortet hat.</translation>
    </message>
    <message>
        <location filename="../app/core/backend_texts.cpp" line="31"/>
        <source>Out of memory</source>
        <translation>Kein Speicher mehr frei</translation>
    </message>
    <message>
        <location filename="../app/core/backend_texts.cpp" line="32"/>
        <source>There&apos;s no route to the address</source>
        <translation>Es gibt keine Route zu dieser Adresse</translation>
    </message>
    <message>
        <location filename="../app/core/backend_texts.cpp" line="33"/>
        <source>The system didn&apos;t answer the route lookup</source>
        <translation>Das System hat die Routensuche nicht beantwortet</translation>
    </message>
    <message>
        <location filename="../app/core/backend_texts.cpp" line="34"/>
        <source>A blackhole route drops the traffic</source>
        <translation>Eine Blackhole-Route verwirft den Verkehr</translation>
    </message>
    <message>
        <location filename="../app/core/backend_texts.cpp" line="36"/>
        <source>Allow ping sockets (sudo sysctl -w net.ipv4.ping_group_range=&quot;0 2147483647&quot;) or give the program the raw-socket capability (sudo setcap cap_net_raw+ep %1).</source>
        <translation>Erlauben Sie Ping-Sockets (sudo sysctl -w net.ipv4.ping_group_range=&quot;0 2147483647&quot;) oder geben Sie dem Programm die Fähigkeit für Raw-Sockets (sudo setcap cap_net_raw+ep %1).</translation>
    </message>
    <message>
        <location filename="../app/core/backend_texts.cpp" line="33"/>
        <source>Operation not permitted</source>
        <translation>Die Operation ist nicht erlaubt</translation>
    </message>
    <message>
        <location filename="../app/core/backend_texts.cpp" line="34"/>
        <source>No such file or directory</source>
        <translation>Datei oder Verzeichnis nicht gefunden</translation>
    </message>
    <message>
        <location filename="../app/core/backend_texts.cpp" line="35"/>
        <source>Interrupted system call</source>
        <translation>Unterbrochener Systemaufruf</translation>
    </message>
    <message>
        <location filename="../app/core/backend_texts.cpp" line="36"/>
        <source>Input/output error</source>
        <translation>Eingabe-/Ausgabefehler</translation>
    </message>
    <message>
        <location filename="../app/core/backend_texts.cpp" line="37"/>
        <source>Bad file descriptor</source>
        <translation>Ungültiger Dateideskriptor</translation>
    </message>
    <message>
        <location filename="../app/core/backend_texts.cpp" line="38"/>
        <source>Resource temporarily unavailable</source>
        <translation>Die Ressource ist zurzeit nicht verfügbar</translation>
    </message>
    <message>
        <location filename="../app/core/backend_texts.cpp" line="39"/>
        <source>Cannot allocate memory</source>
        <translation>Nicht genügend Hauptspeicher verfügbar</translation>
    </message>
    <message>
        <location filename="../app/core/backend_texts.cpp" line="40"/>
        <source>Permission denied</source>
        <translation>Keine Berechtigung</translation>
    </message>
    <message>
        <location filename="../app/core/backend_texts.cpp" line="41"/>
        <source>Device or resource busy</source>
        <translation>Das Gerät oder die Ressource ist belegt</translation>
    </message>
    <message>
        <location filename="../app/core/backend_texts.cpp" line="42"/>
        <source>File exists</source>
        <translation>Die Datei existiert bereits</translation>
    </message>
    <message>
        <location filename="../app/core/backend_texts.cpp" line="43"/>
        <source>No such device</source>
        <translation>Kein passendes Gerät gefunden</translation>
    </message>
    <message>
        <location filename="../app/core/backend_texts.cpp" line="44"/>
        <source>No such device or address</source>
        <translation>Kein solches Gerät und keine solche Adresse</translation>
    </message>
    <message>
        <location filename="../app/core/backend_texts.cpp" line="45"/>
        <source>Invalid argument</source>
        <translation>Ungültiges Argument</translation>
    </message>
    <message>
        <location filename="../app/core/backend_texts.cpp" line="46"/>
        <source>Too many open files in system</source>
        <translation>Zu viele offene Dateien im System</translation>
    </message>
    <message>
        <location filename="../app/core/backend_texts.cpp" line="47"/>
        <source>Too many open files</source>
        <translation>Zu viele offene Dateien</translation>
    </message>
    <message>
        <location filename="../app/core/backend_texts.cpp" line="48"/>
        <source>No space left on device</source>
        <translation>Auf dem Gerät ist kein Speicherplatz mehr frei</translation>
    </message>
    <message>
        <location filename="../app/core/backend_texts.cpp" line="49"/>
        <source>Broken pipe</source>
        <translation>Unterbrochene Pipe</translation>
    </message>
    <message>
        <location filename="../app/core/backend_texts.cpp" line="50"/>
        <source>Function not implemented</source>
        <translation>Die Funktion ist nicht implementiert</translation>
    </message>
    <message>
        <location filename="../app/core/backend_texts.cpp" line="51"/>
        <source>Message too long</source>
        <translation>Die Nachricht ist zu lang</translation>
    </message>
    <message>
        <location filename="../app/core/backend_texts.cpp" line="52"/>
        <source>Protocol error</source>
        <translation>Protokollfehler</translation>
    </message>
    <message>
        <location filename="../app/core/backend_texts.cpp" line="53"/>
        <source>Protocol not available</source>
        <translation>Das Protokoll ist nicht verfügbar</translation>
    </message>
    <message>
        <location filename="../app/core/backend_texts.cpp" line="54"/>
        <source>Protocol not supported</source>
        <translation>Das Protokoll wird nicht unterstützt</translation>
    </message>
    <message>
        <location filename="../app/core/backend_texts.cpp" line="55"/>
        <source>Operation not supported</source>
        <translation>Die Operation wird nicht unterstützt</translation>
    </message>
    <message>
        <location filename="../app/core/backend_texts.cpp" line="56"/>
        <source>Address family not supported by protocol</source>
        <translation>Die Adressfamilie wird vom Protokoll nicht unterstützt</translation>
    </message>
    <message>
        <location filename="../app/core/backend_texts.cpp" line="57"/>
        <source>Address already in use</source>
        <translation>Die Adresse wird bereits verwendet</translation>
    </message>
    <message>
        <location filename="../app/core/backend_texts.cpp" line="58"/>
        <source>Cannot assign requested address</source>
        <translation>Die angeforderte Adresse kann nicht zugewiesen werden</translation>
    </message>
    <message>
        <location filename="../app/core/backend_texts.cpp" line="59"/>
        <source>Network is down</source>
        <translation>Das Netzwerk ist nicht aktiv</translation>
    </message>
    <message>
        <location filename="../app/core/backend_texts.cpp" line="60"/>
        <source>Network is unreachable</source>
        <translation>Das Netzwerk ist nicht erreichbar</translation>
    </message>
    <message>
        <location filename="../app/core/backend_texts.cpp" line="61"/>
        <source>Software caused connection abort</source>
        <translation>Software verursachte einen Verbindungsabbruch</translation>
    </message>
    <message>
        <location filename="../app/core/backend_texts.cpp" line="62"/>
        <source>Connection reset by peer</source>
        <translation>Die Verbindung wurde von der Gegenstelle zurückgesetzt</translation>
    </message>
    <message>
        <location filename="../app/core/backend_texts.cpp" line="63"/>
        <source>No buffer space available</source>
        <translation>Kein Pufferspeicher verfügbar</translation>
    </message>
    <message>
        <location filename="../app/core/backend_texts.cpp" line="64"/>
        <source>Connection timed out</source>
        <translation>Zeitüberschreitung der Verbindung</translation>
    </message>
    <message>
        <location filename="../app/core/backend_texts.cpp" line="65"/>
        <source>Connection refused</source>
        <translation>Verbindung abgelehnt</translation>
    </message>
    <message>
        <location filename="../app/core/backend_texts.cpp" line="66"/>
        <source>Host is down</source>
        <translation>Der Host ist nicht aktiv</translation>
    </message>
    <message>
        <location filename="../app/core/backend_texts.cpp" line="67"/>
        <source>No route to host</source>
        <translation>Keine Route zum Host</translation>
    </message>
    <message>
        <location filename="../app/core/backend_texts.cpp" line="68"/>
        <source>Operation not possible due to RF-kill</source>
        <translation>Die Operation ist wegen RF-Kill nicht möglich</translation>
    </message>
    <message>
        <location filename="../app/core/backend_texts.cpp" line="70"/>
        <source>Temporary failure in name resolution</source>
        <translation>Vorübergehender Fehler bei der Namensauflösung</translation>
    </message>
    <message>
        <location filename="../app/core/backend_texts.cpp" line="71"/>
        <source>Name or service not known</source>
        <translation>Name oder Dienst nicht bekannt</translation>
    </message>
    <message>
        <location filename="../app/core/backend_texts.cpp" line="72"/>
        <source>No address associated with hostname</source>
        <translation>Dem Hostnamen ist keine Adresse zugeordnet</translation>
    </message>
    <message>
        <location filename="../app/core/backend_texts.cpp" line="73"/>
        <source>Non-recoverable failure in name resolution</source>
        <translation>Nicht behebbarer Fehler bei der Namensauflösung</translation>
    </message>
    <message>
        <location filename="../app/core/backend_texts.cpp" line="74"/>
        <source>Address family for hostname not supported</source>
        <translation>Die Adressfamilie des Hostnamens wird nicht unterstützt</translation>
    </message>
    <message>
        <location filename="../app/core/backend_texts.cpp" line="75"/>
        <source>Memory allocation failure</source>
        <translation>Speicher konnte nicht belegt werden</translation>
    </message>
    <message>
        <location filename="../app/core/backend_texts.cpp" line="76"/>
        <source>System error</source>
        <translation>Systemfehler</translation>
    </message>
    <message>
        <location filename="../app/core/backend_texts.cpp" line="39"/>
        <source>This system keeps no DNS cache to flush</source>
        <translation>Dieses System hat keinen DNS-Cache, der sich leeren ließe</translation>
    </message>
    <message>
        <location filename="../app/core/backend_texts.cpp" line="40"/>
        <source>The Wi-Fi scan is still pending in the system; no new scan was started</source>
        <translation>Der WLAN-Scan des Systems läuft noch; es wurde kein neuer Scan gestartet</translation>
    </message>
    <message>
        <location filename="../app/core/backend_texts.cpp" line="42"/>
        <source>Object not found</source>
        <translation>Objekt nicht gefunden</translation>
    </message>
    <message>
        <location filename="../app/core/backend_texts.cpp" line="98"/>
        <source>Couldn&apos;t open an ICMP socket: %1</source>
        <translation>Ein ICMP-Socket ließ sich nicht öffnen: %1</translation>
    </message>
    <message>
        <location filename="../app/core/backend_texts.cpp" line="99"/>
        <source>Couldn&apos;t set the TTL: %1</source>
        <translation>Die TTL ließ sich nicht setzen: %1</translation>
    </message>
    <message>
        <location filename="../app/core/backend_texts.cpp" line="100"/>
        <source>Couldn&apos;t set the hop limit: %1</source>
        <translation>Das Hop-Limit ließ sich nicht setzen: %1</translation>
    </message>
    <message>
        <location filename="../app/core/backend_texts.cpp" line="101"/>
        <source>Don&apos;t Fragment isn&apos;t available: %1</source>
        <translation>„Nicht fragmentieren“ ist nicht verfügbar: %1</translation>
    </message>
    <message>
        <location filename="../app/core/backend_texts.cpp" line="102"/>
        <source>thread constructor failed: %1</source>
        <translation>Ein Thread ließ sich nicht starten: %1</translation>
    </message>
    <message>
        <location filename="../app/core/backend_texts.cpp" line="103"/>
        <source>%1 failed with exit status %2</source>
        <translation>%1 ist mit dem Exit-Status %2 fehlgeschlagen</translation>
    </message>
    <message>
        <location filename="../app/core/backend_texts.cpp" line="104"/>
        <source>error %1</source>
        <translation>Fehler %1</translation>
    </message>
    <message>
        <location filename="../app/core/backend_texts.cpp" line="105"/>
        <source>The response carries ID %1, not the query&apos;s ID %2.</source>
        <translation>Die Antwort trägt die ID %1, nicht die ID %2 der Anfrage.</translation>
    </message>
    <message>
        <location filename="../app/core/backend_texts.cpp" line="107"/>
        <source>The response holds %1 questions, not the query&apos;s one.</source>
        <translation>Die Antwort enthält %1 Fragen statt der einen der Anfrage.</translation>
    </message>
    <message>
        <location filename="../app/core/backend_texts.cpp" line="109"/>
        <source>The response is about %1, not %2.</source>
        <translation>Die Antwort betrifft %1, nicht %2.</translation>
    </message>
</context>
<context>
    <name>corvane::app::ConnectionsContext</name>
    <message>
        <location filename="../app/connections/connections_context.cpp" line="52"/>
        <source>%1 min</source>
        <translation>%1 min</translation>
    </message>
    <message>
        <location filename="../app/connections/connections_context.cpp" line="53"/>
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <location filename="../app/connections/connections_context.cpp" line="54"/>
        <source>%1 ms</source>
        <translation>%1 ms</translation>
    </message>
    <message>
        <location filename="../app/connections/connections_context.cpp" line="182"/>
        <location filename="../app/connections/connections_context.cpp" line="274"/>
        <location filename="../app/connections/connections_context.cpp" line="277"/>
        <location filename="../app/connections/connections_context.cpp" line="279"/>
        <source>No connections</source>
        <translation>Keine Verbindungen</translation>
    </message>
    <message>
        <location filename="../app/connections/connections_context.cpp" line="187"/>
        <source>%1 of 1 connection</source>
        <translation>%1 von 1 Verbindung</translation>
    </message>
    <message>
        <location filename="../app/connections/connections_context.cpp" line="188"/>
        <source>%1 of %2 connections</source>
        <translation>%1 von %2 Verbindungen</translation>
    </message>
    <message>
        <location filename="../app/connections/connections_context.cpp" line="190"/>
        <source>1 connection</source>
        <translation>1 Verbindung</translation>
    </message>
    <message>
        <location filename="../app/connections/connections_context.cpp" line="191"/>
        <source>%1 connections</source>
        <translation>%1 Verbindungen</translation>
    </message>
    <message>
        <location filename="../app/connections/connections_context.cpp" line="198"/>
        <source>no listening sockets</source>
        <translation>keine lauschenden Sockets</translation>
    </message>
    <message>
        <location filename="../app/connections/connections_context.cpp" line="203"/>
        <source>%1 of 1 listening socket</source>
        <translation>%1 von 1 lauschenden Socket</translation>
    </message>
    <message>
        <location filename="../app/connections/connections_context.cpp" line="204"/>
        <source>%1 of %2 listening sockets</source>
        <translation>%1 von %2 lauschenden Sockets</translation>
    </message>
    <message>
        <location filename="../app/connections/connections_context.cpp" line="206"/>
        <source>1 listening socket</source>
        <translation>1 lauschender Socket</translation>
    </message>
    <message>
        <location filename="../app/connections/connections_context.cpp" line="207"/>
        <source>%1 listening sockets</source>
        <translation>%1 lauschende Sockets</translation>
    </message>
    <message>
        <location filename="../app/connections/connections_context.cpp" line="223"/>
        <source>%1 established</source>
        <translation>%1 aufgebaut</translation>
    </message>
    <message>
        <location filename="../app/connections/connections_context.cpp" line="224"/>
        <source>%1 SYN sent</source>
        <translation>%1 SYN gesendet</translation>
    </message>
    <message>
        <location filename="../app/connections/connections_context.cpp" line="225"/>
        <source>%1 SYN received</source>
        <translation>%1 SYN empfangen</translation>
    </message>
    <message>
        <location filename="../app/connections/connections_context.cpp" line="226"/>
        <source>%1 FIN wait 1</source>
        <translation>%1 FIN-Wait 1</translation>
    </message>
    <message>
        <location filename="../app/connections/connections_context.cpp" line="227"/>
        <source>%1 FIN wait 2</source>
        <translation>%1 FIN-Wait 2</translation>
    </message>
    <message>
        <location filename="../app/connections/connections_context.cpp" line="228"/>
        <source>%1 close wait</source>
        <translation>%1 Close-Wait</translation>
    </message>
    <message>
        <location filename="../app/connections/connections_context.cpp" line="229"/>
        <source>%1 closing</source>
        <translation>%1 schließend</translation>
    </message>
    <message>
        <location filename="../app/connections/connections_context.cpp" line="230"/>
        <source>%1 last ACK</source>
        <translation>%1 Last-ACK</translation>
    </message>
    <message>
        <location filename="../app/connections/connections_context.cpp" line="231"/>
        <source>%1 time wait</source>
        <translation>%1 Time-Wait</translation>
    </message>
    <message>
        <location filename="../app/connections/connections_context.cpp" line="232"/>
        <source>%1 closed</source>
        <translation>%1 geschlossen</translation>
    </message>
    <message>
        <location filename="../app/connections/connections_context.cpp" line="233"/>
        <source>%1 being deleted</source>
        <translation>%1 in Löschung</translation>
    </message>
    <message>
        <location filename="../app/connections/connections_context.cpp" line="234"/>
        <source>%1 in an unknown state</source>
        <translation>%1 in unbekanntem Zustand</translation>
    </message>
    <message>
        <location filename="../app/connections/connections_context.cpp" line="235"/>
        <source>%1 UDP</source>
        <translation>%1 UDP</translation>
    </message>
    <message>
        <location filename="../app/connections/connections_context.cpp" line="238"/>
        <source>%1 listening</source>
        <translation>%1 lauschend</translation>
    </message>
    <message>
        <location filename="../app/connections/connections_context.cpp" line="259"/>
        <source>Paused: as of %1</source>
        <translation>Pausiert: Stand %1</translation>
    </message>
    <message>
        <location filename="../app/connections/connections_context.cpp" line="259"/>
        <source>Paused</source>
        <translation>Pausiert</translation>
    </message>
    <message>
        <location filename="../app/connections/connections_context.cpp" line="260"/>
        <location filename="../app/connections/connections_context.cpp" line="271"/>
        <location filename="../app/connections/connections_context.cpp" line="284"/>
        <source>Reading the socket tables…</source>
        <translation>Die Socket-Tabellen werden gelesen…</translation>
    </message>
    <message>
        <location filename="../app/connections/connections_context.cpp" line="261"/>
        <source>Updated at %1</source>
        <translation>Aktualisiert um %1</translation>
    </message>
    <message>
        <location filename="../app/connections/connections_context.cpp" line="266"/>
        <source>Reading the socket tables failed: %1</source>
        <translation>Lesen der Socket-Tabellen fehlgeschlagen: %1</translation>
    </message>
    <message>
        <location filename="../app/connections/connections_context.cpp" line="271"/>
        <source>Paused before the first read</source>
        <translation>Vor dem ersten Lesen pausiert</translation>
    </message>
    <message>
        <location filename="../app/connections/connections_context.cpp" line="273"/>
        <source>Enable Listening sockets to see matches.</source>
        <translation>Schalten Sie „Lauschende Sockets“ ein, um Treffer zu sehen.</translation>
    </message>
    <message>
        <location filename="../app/connections/connections_context.cpp" line="274"/>
        <location filename="../app/connections/connections_context.cpp" line="279"/>
        <source>No sockets</source>
        <translation>Keine Sockets</translation>
    </message>
    <message>
        <location filename="../app/connections/connections_context.cpp" line="278"/>
        <source>No sockets match</source>
        <translation>Keine passenden Sockets</translation>
    </message>
    <message>
        <location filename="../app/connections/connections_context.cpp" line="278"/>
        <source>No connections match</source>
        <translation>Keine passenden Verbindungen</translation>
    </message>
    <message>
        <location filename="../app/connections/connections_context.cpp" line="285"/>
        <source>Updating every %1: %2</source>
        <translation>Aktualisierung alle %1: %2</translation>
    </message>
    <message>
        <location filename="../app/connections/connections_context.cpp" line="296"/>
        <source>Protocol|Process|Local address|Port|Remote address|Port|State|Since|Name</source>
        <translation>Protokoll|Prozess|Lokale Adresse|Port|Remoteadresse|Port|Zustand|Seit|Name</translation>
    </message>
</context>
<context>
    <name>corvane::app::DiagnoseContext</name>
    <message>
        <location filename="../app/diagnosis/diagnose_context.cpp" line="67"/>
        <source>The port goes into its own field: enter just the host name or address.</source>
        <translation>Der Port gehört in ein eigenes Feld: Geben Sie nur den Hostnamen oder die Adresse ein.</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/diagnose_context.cpp" line="166"/>
        <location filename="../app/diagnosis/diagnose_context.cpp" line="176"/>
        <source>Diagnosing…</source>
        <translation>Diagnose läuft…</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/diagnose_context.cpp" line="167"/>
        <source>Checking: %1…</source>
        <translation>Prüfung: %1…</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/diagnose_context.cpp" line="170"/>
        <source>Diagnosed at %1</source>
        <translation>Diagnose um %1</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/diagnose_context.cpp" line="177"/>
        <source>Diagnosing: %1</source>
        <translation>Diagnose: %1</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/diagnose_context.cpp" line="193"/>
        <source>Everything checked works.</source>
        <translation>Alles Geprüfte funktioniert.</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/diagnose_context.cpp" line="198"/>
        <source>Failed: %1</source>
        <translation>Fehlgeschlagen: %1</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/diagnose_context.cpp" line="200"/>
        <source>%1 failed: %2</source>
        <translation>%1 fehlgeschlagen: %2</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/diagnose_context.cpp" line="203"/>
        <source>a warning: %1</source>
        <translation>eine Warnung: %1</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/diagnose_context.cpp" line="205"/>
        <source>%1 warnings: %2</source>
        <translation>%1 Warnungen: %2</translation>
    </message>
</context>
<context>
    <name>corvane::app::DiagnosisModel</name>
    <message>
        <location filename="../app/diagnosis/check_descriptions.cpp" line="44"/>
        <source>Route: %1 via %2, metric %3</source>
        <translation>Route: %1 über %2, Metrik %3</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/check_descriptions.cpp" line="46"/>
        <source>Route: %1 via %2 on %3, metric %4</source>
        <translation>Route: %1 über %2 an %3, Metrik %4</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/check_descriptions.cpp" line="50"/>
        <source>Route: %1 onto the link, metric %2</source>
        <translation>Route: %1 direkt ins lokale Netz, Metrik %2</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/check_descriptions.cpp" line="51"/>
        <source>Route: %1 on %2&apos;s link, metric %3</source>
        <translation>Route: %1 direkt über %2, Metrik %3</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/check_descriptions.cpp" line="61"/>
        <source>Ping %1: reply in %2</source>
        <translation>Ping %1: Antwort in %2</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/check_descriptions.cpp" line="70"/>
        <source>Ping %1: %2: %3</source>
        <translation>Ping %1: %2: %3</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/check_descriptions.cpp" line="72"/>
        <source>Ping %1: %2</source>
        <translation>Ping %1: %2</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/check_descriptions.cpp" line="96"/>
        <source>Open Interfaces</source>
        <translation>Schnittstellen öffnen</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/check_descriptions.cpp" line="113"/>
        <source>%1: no address in use</source>
        <translation>%1: keine Adresse in Gebrauch</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/check_descriptions.cpp" line="121"/>
        <source>No interface is up but loopback: plug a cable in, or connect to Wi-Fi.</source>
        <translation>Außer Loopback ist keine Schnittstelle aktiv: Stecken Sie ein Kabel ein oder verbinden Sie sich mit einem WLAN.</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/check_descriptions.cpp" line="123"/>
        <source>Up: %1</source>
        <translation>Aktiv: %1</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/check_descriptions.cpp" line="137"/>
        <source>%1 on %2, with a default route onto its link</source>
        <translation>%1 an %2, mit einer Standardroute direkt ins lokale Netz</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/check_descriptions.cpp" line="139"/>
        <source>%1 on %2, with the default gateway %3</source>
        <translation>%1 an %2, mit dem Standardgateway %3</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/check_descriptions.cpp" line="144"/>
        <source>%1, but no default route: no router advertised one, so IPv6 reaches no further than the local networks.</source>
        <translation>%1, aber keine Standardroute: Kein Router hat eine angekündigt, daher reicht IPv6 nicht über die lokalen Netze hinaus.</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/check_descriptions.cpp" line="150"/>
        <source>A default route onto the link, but no global address: IPv6 reaches no further than the link.</source>
        <translation>Eine Standardroute direkt ins lokale Netz, aber keine globale Adresse: IPv6 reicht nicht über das lokale Netz hinaus.</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/check_descriptions.cpp" line="153"/>
        <source>A default route onto %1&apos;s link, but no global address: IPv6 reaches no further than the link.</source>
        <translation>Eine Standardroute direkt über %1, aber keine globale Adresse: IPv6 reicht nicht über das lokale Netz hinaus.</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/check_descriptions.cpp" line="159"/>
        <source>A default route via %1, but no global address: IPv6 reaches no further than the link.</source>
        <translation>Eine Standardroute über %1, aber keine globale Adresse: IPv6 reicht nicht über das lokale Netz hinaus.</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/check_descriptions.cpp" line="163"/>
        <source>A default route via %1 on %2, but no global address: IPv6 reaches no further than the link.</source>
        <translation>Eine Standardroute über %1 an %2, aber keine globale Adresse: IPv6 reicht nicht über das lokale Netz hinaus.</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/check_descriptions.cpp" line="172"/>
        <source>No IPv4 address: the interfaces that are up have none.</source>
        <translation>Keine IPv4-Adresse: Die aktiven Schnittstellen haben keine.</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/check_descriptions.cpp" line="174"/>
        <source>Only a self-assigned address, %1: no DHCP server answered, so this computer reaches nothing beyond its link.</source>
        <translation>Nur eine selbst zugewiesene Adresse, %1: Kein DHCP-Server hat geantwortet, daher erreicht dieser Computer nichts außerhalb seines lokalen Netzes.</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/check_descriptions.cpp" line="179"/>
        <source>%1, but no default gateway: only the local networks can be reached.</source>
        <translation>%1, aber kein Standardgateway: Nur die lokalen Netze sind erreichbar.</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/check_descriptions.cpp" line="185"/>
        <source>No IPv6 on this network, or no router for it: that&apos;s common, and IPv4 does it all.</source>
        <translation>Kein IPv6 in diesem Netz oder kein Router dafür: Das ist üblich, und IPv4 erledigt alles.</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/check_descriptions.cpp" line="188"/>
        <source>No IPv4: this network has IPv6 only.</source>
        <translation>Kein IPv4: Dieses Netz hat nur IPv6.</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/check_descriptions.cpp" line="201"/>
        <source>The default route has no gateway: the link is point-to-point.</source>
        <translation>Die Standardroute hat kein Gateway: Die Verbindung ist Punkt-zu-Punkt.</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/check_descriptions.cpp" line="203"/>
        <source>No default gateway to check.</source>
        <translation>Kein Standardgateway zu prüfen.</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/check_descriptions.cpp" line="212"/>
        <source>%1 answers pings, in %2</source>
        <translation>%1 antwortet auf Pings, in %2</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/check_descriptions.cpp" line="214"/>
        <source>%1 answered %2 of %3 pings, in %4</source>
        <translation>%1 hat auf %2 von %3 Pings geantwortet, in %4</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/check_descriptions.cpp" line="218"/>
        <source>%1 answers no pings, but NDP: it&apos;s on the link, and doesn&apos;t answer pings, as some routers don&apos;t.</source>
        <translation>%1 antwortet nicht auf Pings, aber auf NDP: Es ist im lokalen Netz und beantwortet keine Pings, wie manche Router.</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/check_descriptions.cpp" line="221"/>
        <source>%1 answers no pings, but ARP: it&apos;s on the link, and doesn&apos;t answer pings, as some routers don&apos;t.</source>
        <translation>%1 antwortet nicht auf Pings, aber auf ARP: Es ist im lokalen Netz und beantwortet keine Pings, wie manche Router.</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/check_descriptions.cpp" line="225"/>
        <source>%1 answers neither pings nor NDP: it&apos;s not on the link, or the link is down.</source>
        <translation>%1 antwortet weder auf Pings noch auf NDP: Es ist nicht im lokalen Netz, oder die Verbindung ist getrennt.</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/check_descriptions.cpp" line="229"/>
        <source>%1 answers neither pings nor ARP: it&apos;s not on the link, or the link is down.</source>
        <translation>%1 antwortet weder auf Pings noch auf ARP: Es ist nicht im lokalen Netz, oder die Verbindung ist getrennt.</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/check_descriptions.cpp" line="238"/>
        <source>%1: no answer</source>
        <translation>%1: keine Antwort</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/check_descriptions.cpp" line="247"/>
        <source>Ping %1</source>
        <translation>%1 pingen</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/check_descriptions.cpp" line="259"/>
        <source>The system has no DNS servers: names don&apos;t resolve.</source>
        <translation>Das System hat keine DNS-Server: Namen lassen sich nicht auflösen.</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/check_descriptions.cpp" line="271"/>
        <source>%1: answered in %2</source>
        <translation>%1: Antwort in %2</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/check_descriptions.cpp" line="274"/>
        <source>%1: answered with %2</source>
        <translation>%1: Antwort mit %2</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/check_descriptions.cpp" line="278"/>
        <source>%1: no answer within %2 s</source>
        <translation>%1: keine Antwort innerhalb von %2 s</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/check_descriptions.cpp" line="281"/>
        <source>%1: refused: nothing listens on port 53</source>
        <translation>%1: abgelehnt: Auf Port 53 lauscht nichts</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/check_descriptions.cpp" line="287"/>
        <source>%1: a response that doesn&apos;t fit the query</source>
        <translation>%1: eine Antwort, die nicht zur Anfrage passt</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/check_descriptions.cpp" line="294"/>
        <location filename="../app/diagnosis/check_descriptions.cpp" line="392"/>
        <source>Query %1</source>
        <translation>%1 abfragen</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/check_descriptions.cpp" line="303"/>
        <source>%1 answers</source>
        <translation>%1 antwortet</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/check_descriptions.cpp" line="304"/>
        <source>All %1 answer</source>
        <translation>Alle %1 antworten</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/check_descriptions.cpp" line="310"/>
        <source>%1 of %2 answer: names resolve, as the first one does</source>
        <translation>%1 von %2 antworten: Namen werden aufgelöst, da der erste antwortet</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/check_descriptions.cpp" line="312"/>
        <source>%1 of %2 answer: names resolve, but slowly while the system asks the others first</source>
        <translation>%1 von %2 antworten: Namen werden aufgelöst, aber langsam, solange das System zuerst die anderen fragt</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/check_descriptions.cpp" line="319"/>
        <source>%1 doesn&apos;t answer: names don&apos;t resolve.</source>
        <translation>%1 antwortet nicht: Namen lassen sich nicht auflösen.</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/check_descriptions.cpp" line="320"/>
        <source>None of the %1 answer: names don&apos;t resolve.</source>
        <translation>Keiner der %1 antwortet: Namen lassen sich nicht auflösen.</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/check_descriptions.cpp" line="325"/>
        <source>the internet</source>
        <translation>das Internet</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/check_descriptions.cpp" line="326"/>
        <source>the local network only</source>
        <translation>nur das lokale Netz</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/check_descriptions.cpp" line="327"/>
        <source>nothing</source>
        <translation>nichts</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/check_descriptions.cpp" line="333"/>
        <source>The system doesn&apos;t tell what it found.</source>
        <translation>Das System verrät nicht, was es festgestellt hat.</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/check_descriptions.cpp" line="338"/>
        <source>A captive portal is in the way: open a browser and sign in to access the internet.</source>
        <translation>Ein Captive Portal steht im Weg: Öffnen Sie einen Browser und melden Sie sich an, um ins Internet zu kommen.</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/check_descriptions.cpp" line="342"/>
        <source>It reaches the internet over IPv4 and IPv6</source>
        <translation>Es erreicht das Internet über IPv4 und IPv6</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/check_descriptions.cpp" line="344"/>
        <source>It reaches the internet over IPv4</source>
        <translation>Es erreicht das Internet über IPv4</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/check_descriptions.cpp" line="346"/>
        <source>It reaches the internet over IPv6</source>
        <translation>Es erreicht das Internet über IPv6</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/check_descriptions.cpp" line="349"/>
        <source>Its own probes of the internet fail: IPv4 reaches %1, IPv6 %2.</source>
        <translation>Seine eigenen Prüfungen des Internets schlagen fehl: IPv4 erreicht %1, IPv6 %2.</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/check_descriptions.cpp" line="351"/>
        <source>IPv4: %1</source>
        <translation>IPv4: %1</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/check_descriptions.cpp" line="352"/>
        <source>IPv6: %1</source>
        <translation>IPv6: %1</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/check_descriptions.cpp" line="353"/>
        <source>The system probes the internet on its own, as Windows&apos; Network Connectivity Status Indicator does.</source>
        <translation>Das System prüft die Internetverbindung selbst, wie es die Netzwerkverbindungs-Statusanzeige (NCSI) von Windows tut.</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/check_descriptions.cpp" line="365"/>
        <source>Not checked: enter a host to try, such as one that doesn&apos;t work.</source>
        <translation>Nicht geprüft: Geben Sie einen Host zum Ausprobieren ein, etwa einen, der nicht funktioniert.</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/check_descriptions.cpp" line="372"/>
        <source>%1 resolves to %2</source>
        <translation>%1 wird aufgelöst zu %2</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/check_descriptions.cpp" line="375"/>
        <source>%1 doesn&apos;t resolve: there&apos;s no such host.</source>
        <translation>%1 lässt sich nicht auflösen: Diesen Host gibt es nicht.</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/check_descriptions.cpp" line="378"/>
        <source>%1 has no address.</source>
        <translation>%1 hat keine Adresse.</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/check_descriptions.cpp" line="381"/>
        <source>Couldn&apos;t resolve %1 right now: %2</source>
        <translation>%1 konnte gerade nicht aufgelöst werden: %2</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/check_descriptions.cpp" line="384"/>
        <source>Couldn&apos;t resolve %1: %2</source>
        <translation>%1 konnte nicht aufgelöst werden: %2</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/check_descriptions.cpp" line="389"/>
        <source>With the system&apos;s resolver, as every program asks it</source>
        <translation>Mit dem Resolver des Systems, den jedes Programm fragt</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/check_descriptions.cpp" line="399"/>
        <source>accepts connections</source>
        <translation>nimmt Verbindungen an</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/check_descriptions.cpp" line="401"/>
        <source>is closed: the host reset the connection</source>
        <translation>ist geschlossen: Der Host hat die Verbindung zurückgesetzt</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/check_descriptions.cpp" line="403"/>
        <source>doesn&apos;t answer</source>
        <translation>antwortet nicht</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/check_descriptions.cpp" line="405"/>
        <source>is unreachable: %1</source>
        <translation>ist nicht erreichbar: %1</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/check_descriptions.cpp" line="410"/>
        <source>failed: %1</source>
        <translation>lässt sich nicht prüfen: %1</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/check_descriptions.cpp" line="418"/>
        <source>Not tried: no IPv6 address of %1 to try.</source>
        <translation>Nicht versucht: %1 hat keine IPv6-Adresse zum Versuchen.</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/check_descriptions.cpp" line="419"/>
        <source>Not tried: no IPv4 address of %1 to try.</source>
        <translation>Nicht versucht: %1 hat keine IPv4-Adresse zum Versuchen.</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/check_descriptions.cpp" line="440"/>
        <source>%1 answers pings, in %2, and port %3 accepts connections</source>
        <translation>%1 antwortet auf Pings, in %2, und Port %3 nimmt Verbindungen an</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/check_descriptions.cpp" line="443"/>
        <source>%1 answers pings, in %2, but port %3 %4</source>
        <translation>%1 antwortet auf Pings, in %2, aber Port %3 %4</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/check_descriptions.cpp" line="447"/>
        <source>Pings get no reply from %1, but port %2 accepts connections: something on the way drops ICMP.</source>
        <translation>Pings an %1 bleiben ohne Antwort, aber Port %2 nimmt Verbindungen an: Etwas auf dem Weg verwirft ICMP.</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/check_descriptions.cpp" line="451"/>
        <source>Pings get no reply from %1, but it resets connects to port %2: it&apos;s there, but nothing listens on the port, and something drops ICMP.</source>
        <translation>Pings an %1 bleiben ohne Antwort, aber Verbindungen zu Port %2 setzt der Host zurück: Er ist da, aber auf dem Port lauscht nichts, und etwas verwirft ICMP.</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/check_descriptions.cpp" line="466"/>
        <source>Neither pings nor connects to port %1 get through to %2: %3</source>
        <translation>Weder Pings noch Verbindungen zu Port %1 kommen bis %2 durch: %3</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/check_descriptions.cpp" line="470"/>
        <source>Neither pings nor connects to port %1 get through to %2.</source>
        <translation>Weder Pings noch Verbindungen zu Port %1 kommen bis %2 durch.</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/check_descriptions.cpp" line="479"/>
        <source>TCP port %1 %2, in %3</source>
        <translation>TCP-Port %1 %2, in %3</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/check_descriptions.cpp" line="483"/>
        <source>TCP port %1 %2</source>
        <translation>TCP-Port %1 %2</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/check_descriptions.cpp" line="488"/>
        <source>Trace %1</source>
        <translation>Route zu %1 verfolgen</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/diagnosis_model.cpp" line="107"/>
        <source>IPv4 address and gateway</source>
        <translation>IPv4-Adresse und Gateway</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/diagnosis_model.cpp" line="109"/>
        <source>IPv4 gateway</source>
        <translation>IPv4-Gateway</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/diagnosis_model.cpp" line="111"/>
        <source>IPv6 address and router</source>
        <translation>IPv6-Adresse und Router</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/diagnosis_model.cpp" line="113"/>
        <source>IPv6 router</source>
        <translation>IPv6-Router</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/diagnosis_model.cpp" line="115"/>
        <source>DNS servers</source>
        <translation>DNS-Server</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/diagnosis_model.cpp" line="117"/>
        <source>The system&apos;s own verdict</source>
        <translation>Urteil des Systems</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/diagnosis_model.cpp" line="119"/>
        <source>Beyond the local network</source>
        <translation>Außerhalb des lokalen Netzes</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/diagnosis_model.cpp" line="119"/>
        <source>Resolving %1</source>
        <translation>Auflösung von %1</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/diagnosis_model.cpp" line="121"/>
        <source>%1 over IPv4</source>
        <translation>%1 über IPv4</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/diagnosis_model.cpp" line="123"/>
        <source>%1 over IPv6</source>
        <translation>%1 über IPv6</translation>
    </message>
    <message>
        <location filename="../app/diagnosis/diagnosis_model.cpp" line="126"/>
        <source>Network interfaces</source>
        <translation>Netzwerkschnittstellen</translation>
    </message>
    <message>
        <location filename="../qml/DiagnosePage.qml" line="34"/>
        <location filename="../app/diagnosis/diagnosis_model.cpp" line="133"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location filename="../qml/DiagnosePage.qml" line="35"/>
        <location filename="../app/diagnosis/diagnosis_model.cpp" line="135"/>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <location filename="../qml/DiagnosePage.qml" line="36"/>
        <location filename="../app/diagnosis/diagnosis_model.cpp" line="137"/>
        <source>Failed</source>
        <translation>Fehlgeschlagen</translation>
    </message>
    <message>
        <location filename="../qml/DiagnosePage.qml" line="37"/>
        <location filename="../app/diagnosis/diagnosis_model.cpp" line="139"/>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <location filename="../qml/DiagnosePage.qml" line="38"/>
        <location filename="../app/diagnosis/diagnosis_model.cpp" line="141"/>
        <source>Not checked</source>
        <translation>Nicht geprüft</translation>
    </message>
</context>
<context>
    <name>corvane::app::DiscoverContext</name>
    <message>
        <location filename="../app/discovery/discover_context.cpp" line="180"/>
        <source>Not an address, range or prefix: %1</source>
        <translation>Weder Adresse noch Bereich noch Präfix: %1</translation>
    </message>
    <message>
        <location filename="../app/discovery/discover_context.cpp" line="182"/>
        <source>Not a prefix: %1. Its length goes up to 32 for IPv4 and to 128 for IPv6, or it&apos;s a netmask like 255.255.255.0.</source>
        <translation>Kein Präfix: %1. Seine Länge reicht bis 32 bei IPv4 und bis 128 bei IPv6, oder es ist eine Netzmaske wie 255.255.255.0.</translation>
    </message>
    <message>
        <location filename="../app/discovery/discover_context.cpp" line="186"/>
        <source>The range %1 ends before it starts.</source>
        <translation>Der Bereich %1 endet, bevor er beginnt.</translation>
    </message>
    <message>
        <location filename="../app/discovery/discover_context.cpp" line="188"/>
        <source>The range %1 goes from an address of one family to one of the other.</source>
        <translation>Der Bereich %1 beginnt in der einen Adressfamilie und endet in der anderen.</translation>
    </message>
    <message>
        <location filename="../app/discovery/discover_context.cpp" line="191"/>
        <source>%1 stands for too many separate ranges.</source>
        <translation>%1 steht für zu viele einzelne Bereiche.</translation>
    </message>
    <message>
        <location filename="../app/discovery/discover_context.cpp" line="196"/>
        <source>Pick IPv4, IPv6 or both.</source>
        <translation>Wählen Sie IPv4, IPv6 oder beides.</translation>
    </message>
    <message>
        <location filename="../app/discovery/discover_context.cpp" line="202"/>
        <source>These are IPv6 addresses, and IPv6 is off.</source>
        <translation>Das sind IPv6-Adressen, und IPv6 ist ausgeschaltet.</translation>
    </message>
    <message>
        <location filename="../app/discovery/discover_context.cpp" line="203"/>
        <source>These are IPv4 addresses, and IPv4 is off.</source>
        <translation>Das sind IPv4-Adressen, und IPv4 ist ausgeschaltet.</translation>
    </message>
    <message>
        <location filename="../app/discovery/discover_context.cpp" line="205"/>
        <source>None of these addresses is on a local network: ARP and NDP reach only the links this computer is on.</source>
        <translation>Keine dieser Adressen liegt in einem lokalen Netz: ARP und NDP erreichen nur die Netze, an denen dieser Computer direkt hängt.</translation>
    </message>
    <message>
        <location filename="../app/discovery/discover_context.cpp" line="208"/>
        <source>No network interface is up with addresses of the families picked.</source>
        <translation>Keine aktive Netzwerkschnittstelle hat Adressen der gewählten Familien.</translation>
    </message>
    <message>
        <location filename="../app/discovery/discover_context.cpp" line="211"/>
        <source>That&apos;s %1 addresses to sweep; a discovery sweeps %2 at most, a /16.</source>
        <translation>Das wären %1 Adressen; eine Erkundung sucht höchstens %2 ab, ein /16.</translation>
    </message>
    <message>
        <location filename="../app/discovery/discover_context.cpp" line="220"/>
        <source>interface %1</source>
        <translation>Schnittstelle %1</translation>
    </message>
    <message>
        <location filename="../app/discovery/discover_context.cpp" line="237"/>
        <source>1 address to sweep on %1</source>
        <translation>1 Adresse abzusuchen an %1</translation>
    </message>
    <message>
        <location filename="../app/discovery/discover_context.cpp" line="239"/>
        <source>%1 addresses to sweep on %2</source>
        <translation>%1 Adressen abzusuchen an %2</translation>
    </message>
    <message>
        <location filename="../app/discovery/discover_context.cpp" line="248"/>
        <source>all nodes asked on %1</source>
        <translation>alle Knoten gefragt an %1</translation>
    </message>
    <message>
        <location filename="../app/discovery/discover_context.cpp" line="257"/>
        <source>%1&apos;s network %2 is too big to sweep whole: only %3 around this computer is swept. Enter the range to sweep more of it.</source>
        <translation>Das Netz %2 von %1 ist zu groß, um es ganz abzusuchen: Nur %3 um diesen Computer herum wird abgesucht. Geben Sie den Bereich ein, um mehr davon abzusuchen.</translation>
    </message>
    <message>
        <location filename="../app/discovery/discover_context.cpp" line="266"/>
        <source>Not on a local network, so left out: %1. ARP and NDP reach only the links this computer is on.</source>
        <translation>Nicht in einem lokalen Netz, daher ausgelassen: %1. ARP und NDP erreichen nur die Netze, an denen dieser Computer direkt hängt.</translation>
    </message>
    <message>
        <location filename="../app/discovery/discover_context.cpp" line="274"/>
        <source>Too big to sweep: %1. Its hosts turn up if they answer the ping to all nodes, or if the system knows them already.</source>
        <translation>Zu groß zum Absuchen: %1. Seine Hosts tauchen auf, wenn sie auf den Ping an alle Knoten antworten oder das System sie schon kennt.</translation>
    </message>
    <message>
        <location filename="../app/discovery/discover_context.cpp" line="310"/>
        <source>All local networks</source>
        <translation>Alle lokalen Netze</translation>
    </message>
    <message>
        <location filename="../app/discovery/discover_context.cpp" line="352"/>
        <source>%1 local networks</source>
        <translation>%1 lokale Netze</translation>
    </message>
    <message>
        <location filename="../app/discovery/discover_context.cpp" line="410"/>
        <source>There&apos;s nothing to discover: no network interface is up.</source>
        <translation>Es gibt nichts zu erkunden: Keine Netzwerkschnittstelle ist aktiv.</translation>
    </message>
    <message>
        <location filename="../app/discovery/discover_context.cpp" line="411"/>
        <source>There&apos;s nothing to discover: none of the ranges is on a local network.</source>
        <translation>Es gibt nichts zu erkunden: Keiner der Bereiche liegt in einem lokalen Netz.</translation>
    </message>
    <message>
        <location filename="../app/discovery/discover_context.cpp" line="429"/>
        <source>1 machine</source>
        <translation>1 Gerät</translation>
    </message>
    <message>
        <location filename="../app/discovery/discover_context.cpp" line="429"/>
        <source>%1 machines</source>
        <translation>%1 Geräte</translation>
    </message>
    <message>
        <location filename="../app/discovery/discover_context.cpp" line="435"/>
        <source>Reading the network interfaces…</source>
        <translation>Die Netzwerkschnittstellen werden gelesen…</translation>
    </message>
    <message>
        <location filename="../app/discovery/discover_context.cpp" line="437"/>
        <source>Watching the neighbor cache for machines that show up and addresses that change hands…</source>
        <translation>Der Nachbarcache wird auf neue Geräte und Adressen mit neuem Besitzer beobachtet…</translation>
    </message>
    <message>
        <location filename="../app/discovery/discover_context.cpp" line="439"/>
        <source>Discovering on %1…</source>
        <translation>Erkundung an %1…</translation>
    </message>
    <message>
        <location filename="../app/discovery/discover_context.cpp" line="449"/>
        <source>Watching the neighbor cache: %1</source>
        <translation>Nachbarcache wird beobachtet: %1</translation>
    </message>
    <message>
        <location filename="../app/discovery/discover_context.cpp" line="451"/>
        <source>Discovering on %1: %2 of 1 address</source>
        <translation>Erkundung an %1: %2 von 1 Adresse</translation>
    </message>
    <message>
        <location filename="../app/discovery/discover_context.cpp" line="452"/>
        <source>Discovering on %1: %2 of %3 addresses</source>
        <translation>Erkundung an %1: %2 von %3 Adressen</translation>
    </message>
    <message>
        <location filename="../app/discovery/discover_context.cpp" line="466"/>
        <source>%1 with %2</source>
        <translation>%1 mit %2</translation>
    </message>
    <message>
        <location filename="../app/discovery/discover_context.cpp" line="468"/>
        <source>1 address</source>
        <translation>1 Adresse</translation>
    </message>
    <message>
        <location filename="../app/discovery/discover_context.cpp" line="469"/>
        <source>%1 addresses</source>
        <translation>%1 Adressen</translation>
    </message>
    <message>
        <location filename="../app/discovery/discover_context.cpp" line="472"/>
        <source>1 router</source>
        <translation>1 Router</translation>
    </message>
    <message>
        <location filename="../app/discovery/discover_context.cpp" line="473"/>
        <source>%1 routers</source>
        <translation>%1 Router</translation>
    </message>
    <message>
        <location filename="../app/discovery/discover_context.cpp" line="477"/>
        <source>1 address changed hands</source>
        <translation>1 Adresse mit neuem Besitzer</translation>
    </message>
    <message>
        <location filename="../app/discovery/discover_context.cpp" line="478"/>
        <source>%1 addresses changed hands</source>
        <translation>%1 Adressen mit neuem Besitzer</translation>
    </message>
    <message>
        <location filename="../app/discovery/discover_context.cpp" line="482"/>
        <source>%1 of 1 address: %2</source>
        <translation>%1 von 1 Adresse: %2</translation>
    </message>
    <message>
        <location filename="../app/discovery/discover_context.cpp" line="483"/>
        <source>%1 of %2 addresses: %3</source>
        <translation>%1 von %2 Adressen: %3</translation>
    </message>
    <message>
        <location filename="../app/discovery/discover_context.cpp" line="487"/>
        <source>1 address in %1: %2</source>
        <translation>1 Adresse in %1: %2</translation>
    </message>
    <message>
        <location filename="../app/discovery/discover_context.cpp" line="488"/>
        <source>%1 addresses in %2: %3</source>
        <translation>%1 Adressen in %2: %3</translation>
    </message>
    <message>
        <location filename="../app/discovery/discover_context.cpp" line="489"/>
        <source>In %1: %2</source>
        <translation>In %1: %2</translation>
    </message>
    <message>
        <location filename="../app/discovery/discover_context.cpp" line="493"/>
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <location filename="../app/discovery/discover_context.cpp" line="495"/>
        <source>%1 min %2 s</source>
        <translation>%1 min %2 s</translation>
    </message>
    <message>
        <location filename="../app/discovery/discover_context.cpp" line="501"/>
        <source>A request failed: %1</source>
        <translation>Eine Anfrage ist fehlgeschlagen: %1</translation>
    </message>
    <message>
        <location filename="../app/discovery/discover_context.cpp" line="502"/>
        <source>%1 requests failed, the latest with: %2</source>
        <translation>%1 Anfragen sind fehlgeschlagen, die letzte mit: %2</translation>
    </message>
    <message>
        <location filename="../app/discovery/discover_context.cpp" line="515"/>
        <source>Addresses|Names and services|MAC|Interface|Found by|First seen</source>
        <translation>Adressen|Namen und Dienste|MAC|Schnittstelle|Gefunden per|Zuerst gesehen</translation>
    </message>
    <message>
        <location filename="../app/discovery/discover_context.cpp" line="520"/>
        <source>local networks</source>
        <translation>lokale Netze</translation>
    </message>
    <message>
        <location filename="../app/discovery/discover_context.cpp" line="526"/>
        <source>local-networks</source>
        <extracomment>in an export&apos;s file name</extracomment>
        <translation>lokale-netze</translation>
    </message>
    <message>
        <location filename="../app/discovery/discover_context.cpp" line="541"/>
        <source>Waking %1…</source>
        <translation>%1 wird geweckt…</translation>
    </message>
    <message>
        <location filename="../app/discovery/discover_context.cpp" line="566"/>
        <source>Wake-up packet for %1 (%2) sent to %3.</source>
        <translation>Weckpaket für %1 (%2) an %3 gesendet.</translation>
    </message>
    <message>
        <location filename="../app/discovery/discover_context.cpp" line="570"/>
        <source>One target failed: %1</source>
        <translation>Ein Ziel ist fehlgeschlagen: %1</translation>
    </message>
    <message>
        <location filename="../app/discovery/discover_context.cpp" line="573"/>
        <source>Waking %1 failed: %2</source>
        <translation>Wecken von %1 fehlgeschlagen: %2</translation>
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
        <location filename="../app/dns/dns_context.cpp" line="492"/>
        <source>%1 answered %2.</source>
        <translation>%1 antwortete %2.</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context.cpp" line="528"/>
        <source>The response is truncated (TC): records may be missing. Over TCP, they&apos;d all fit.</source>
        <translation>Die Antwort ist gekürzt (TC): Einträge können fehlen. Über TCP würden alle passen.</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context.cpp" line="531"/>
        <source>%1 bytes followed the message; they were left out.</source>
        <translation>Der Nachricht folgten %1 Byte; sie wurden weggelassen.</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context.cpp" line="534"/>
        <source>The response&apos;s EDNS options are malformed: only those before the bad one are shown.</source>
        <translation>Die EDNS-Optionen der Antwort sind fehlerhaft: Nur die vor der fehlerhaften werden gezeigt.</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context.cpp" line="541"/>
        <source>Some records&apos; data doesn&apos;t fit their type: it&apos;s shown as it came, in the generic format of RFC 3597.</source>
        <translation>Die Daten einiger Einträge passen nicht zu ihrem Typ: Sie werden so gezeigt, wie sie kamen, im allgemeinen Format von RFC 3597.</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context.cpp" line="551"/>
        <source>%1 didn&apos;t answer over %2 within %3 ms.</source>
        <translation>%1 hat über %2 nicht innerhalb von %3 ms geantwortet.</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context.cpp" line="554"/>
        <source>%1 refused over %2: nothing listens on port %3 there.</source>
        <translation>%1 hat über %2 abgelehnt: Dort lauscht nichts auf Port %3.</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context.cpp" line="557"/>
        <source>Couldn&apos;t ask %1 over %2: %3</source>
        <translation>%1 konnte über %2 nicht gefragt werden: %3</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context.cpp" line="560"/>
        <source>The response from %1 over UDP was truncated; asking again over TCP.</source>
        <translation>Die Antwort von %1 über UDP war gekürzt; es wird erneut über TCP gefragt.</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context.cpp" line="563"/>
        <source>%1 sent a response that isn&apos;t to this query; it doesn&apos;t count.</source>
        <translation>%1 hat eine Antwort geschickt, die nicht zu dieser Anfrage gehört; sie zählt nicht.</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context.cpp" line="565"/>
        <source>%1 sent a malformed response: %2</source>
        <translation>%1 hat eine fehlerhafte Antwort geschickt: %2</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context.cpp" line="572"/>
        <source>No answer from %1.</source>
        <translation>Keine Antwort von %1.</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context.cpp" line="573"/>
        <source>None of the servers answered.</source>
        <translation>Keiner der Server hat geantwortet.</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context.cpp" line="581"/>
        <source>The server %1 doesn&apos;t resolve: there&apos;s no such host.</source>
        <translation>Der Server %1 lässt sich nicht auflösen: Diesen Host gibt es nicht.</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context.cpp" line="583"/>
        <source>The server %1 has no address.</source>
        <translation>Der Server %1 hat keine Adresse.</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context.cpp" line="585"/>
        <source>Couldn&apos;t resolve the server %1 right now: %2</source>
        <translation>Der Server %1 konnte gerade nicht aufgelöst werden: %2</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context.cpp" line="587"/>
        <source>Couldn&apos;t resolve the server %1: %2</source>
        <translation>Der Server %1 konnte nicht aufgelöst werden: %2</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context.cpp" line="590"/>
        <source>The system has no DNS servers set up: enter a server to ask.</source>
        <translation>Im System sind keine DNS-Server eingerichtet: Geben Sie einen Server an, der gefragt werden soll.</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context.cpp" line="760"/>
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
        <location filename="../app/dns/dns_context_texts.cpp" line="115"/>
        <source>Asking %1: %2 of %3 queries done…</source>
        <translation>%1 wird gefragt: %2 von %3 Anfragen erledigt…</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context_texts.cpp" line="117"/>
        <source>Asking %1: %2 of %3 types done…</source>
        <translation>%1 wird gefragt: %2 von %3 Typen erledigt…</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context_texts.cpp" line="121"/>
        <source>Resolving the server %1…</source>
        <translation>Der Server %1 wird aufgelöst…</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context_texts.cpp" line="122"/>
        <source>Asking…</source>
        <translation>Anfrage läuft…</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context_texts.cpp" line="141"/>
        <source>Answers: %1 · %2 ms from %3 over %4 · %5 bytes</source>
        <translation>Antworten: %1 · %2 ms von %3 über %4 · %5 Byte</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context_texts.cpp" line="159"/>
        <source>from %1 over %2</source>
        <translation>von %1 über %2</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context_texts.cpp" line="159"/>
        <source> and </source>
        <translation> und </translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context_texts.cpp" line="160"/>
        <source>from %1 servers</source>
        <translation>von %1 Servern</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context_texts.cpp" line="166"/>
        <source>Records: %1 · Types: %2 of %3 · %4</source>
        <translation>Einträge: %1 · Typen: %2 von %3 · %4</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context_texts.cpp" line="171"/>
        <source>Records: %1 · Types: %2 of %3 · %4 ms · %5</source>
        <translation>Einträge: %1 · Typen: %2 von %3 · %4 ms · %5</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context_texts.cpp" line="182"/>
        <source>Flags: %1 · ID %2</source>
        <translation>Flags: %1 · ID %2</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context_texts.cpp" line="183"/>
        <source> · Opcode %1</source>
        <translation> · Opcode %1</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context_texts.cpp" line="191"/>
        <source>No EDNS in the response</source>
        <translation>Kein EDNS in der Antwort</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context_texts.cpp" line="192"/>
        <source>EDNS %1</source>
        <translation>EDNS %1</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context_texts.cpp" line="192"/>
        <source>UDP %1</source>
        <translation>UDP %1</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context_texts.cpp" line="206"/>
        <source>%1 %2, %3 types</source>
        <translation>%1 %2, %3 Typen</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context_texts.cpp" line="224"/>
        <source>%1 itself has no records of: %2</source>
        <translation>%1 selbst hat keine Einträge vom Typ: %2</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context_texts.cpp" line="226"/>
        <source>No records of: %1</source>
        <translation>Keine Einträge vom Typ: %1</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context_texts.cpp" line="233"/>
        <source>Alias: %1</source>
        <translation>Alias: %1</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context_texts.cpp" line="241"/>
        <source>Common names: not probed, as %1 doesn&apos;t exist</source>
        <translation>Übliche Namen: nicht geprüft, da es %1 nicht gibt</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context_texts.cpp" line="251"/>
        <source>Common names: none of %1 found</source>
        <translation>Übliche Namen: keiner von %1 gefunden</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context_texts.cpp" line="252"/>
        <source>Common names: %1 (%2 of %3)</source>
        <translation>Übliche Namen: %1 (%2 von %3)</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context_texts.cpp" line="257"/>
        <source> · the domain answers any name (wildcard); only names that differ are listed</source>
        <translation> · die Domain beantwortet jeden Namen (Platzhalter); nur abweichende Namen werden aufgeführt</translation>
    </message>
    <message>
        <location filename="../app/dns/dns_context_texts.cpp" line="271"/>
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
    <name>corvane::app::HostTarget</name>
    <message>
        <location filename="../app/core/host_target.cpp" line="27"/>
        <source>Not a valid host name or IP address.</source>
        <translation>Kein gültiger Hostname und keine gültige IP-Adresse.</translation>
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
    <name>corvane::app::InterfaceModel</name>
    <message>
        <location filename="../app/interfaces/interface_exports.cpp" line="106"/>
        <source>Host name: %1</source>
        <translation>Hostname: %1</translation>
    </message>
    <message>
        <location filename="../app/interfaces/interface_exports.cpp" line="112"/>
        <source>Read at %1</source>
        <translation>Gelesen um %1</translation>
    </message>
    <message>
        <location filename="../app/interfaces/interface_model.cpp" line="78"/>
        <source>Ethernet</source>
        <translation>Ethernet</translation>
    </message>
    <message>
        <location filename="../app/interfaces/interface_model.cpp" line="80"/>
        <source>Wi-Fi</source>
        <translation>WLAN</translation>
    </message>
    <message>
        <location filename="../app/interfaces/interface_model.cpp" line="82"/>
        <source>Loopback</source>
        <translation>Loopback</translation>
    </message>
    <message>
        <location filename="../app/interfaces/interface_model.cpp" line="84"/>
        <source>Tunnel</source>
        <translation>Tunnel</translation>
    </message>
    <message>
        <location filename="../app/interfaces/interface_model.cpp" line="88"/>
        <source>Other</source>
        <translation>Andere</translation>
    </message>
    <message>
        <location filename="../app/interfaces/interface_model.cpp" line="97"/>
        <source>%1 bit/s</source>
        <translation>%1 bit/s</translation>
    </message>
    <message>
        <location filename="../app/interfaces/interface_model.cpp" line="103"/>
        <source>%1 kbit/s</source>
        <translation>%1 kbit/s</translation>
    </message>
    <message>
        <location filename="../app/interfaces/interface_model.cpp" line="104"/>
        <source>%1 Mbit/s</source>
        <translation>%1 Mbit/s</translation>
    </message>
    <message>
        <location filename="../app/interfaces/interface_model.cpp" line="105"/>
        <source>%1 Gbit/s</source>
        <translation>%1 Gbit/s</translation>
    </message>
    <message>
        <location filename="../app/interfaces/interface_model.cpp" line="123"/>
        <source>manual</source>
        <translation>manuell</translation>
    </message>
    <message>
        <location filename="../app/interfaces/interface_model.cpp" line="125"/>
        <location filename="../app/interfaces/interface_model.cpp" line="280"/>
        <source>DHCP</source>
        <translation>DHCP</translation>
    </message>
    <message>
        <location filename="../app/interfaces/interface_model.cpp" line="125"/>
        <source>DHCPv6</source>
        <translation>DHCPv6</translation>
    </message>
    <message>
        <location filename="../app/interfaces/interface_model.cpp" line="127"/>
        <source>SLAAC</source>
        <translation>SLAAC</translation>
    </message>
    <message>
        <location filename="../app/interfaces/interface_model.cpp" line="129"/>
        <source>loopback</source>
        <translation>Loopback</translation>
    </message>
    <message>
        <location filename="../app/interfaces/interface_model.cpp" line="130"/>
        <source>self-assigned</source>
        <translation>selbst zugewiesen</translation>
    </message>
    <message>
        <location filename="../app/interfaces/interface_model.cpp" line="142"/>
        <source>deprecated</source>
        <translation>veraltet</translation>
    </message>
    <message>
        <location filename="../app/interfaces/interface_model.cpp" line="144"/>
        <source>tentative, not in use yet</source>
        <translation>vorläufig, noch nicht in Gebrauch</translation>
    </message>
    <message>
        <location filename="../app/interfaces/interface_model.cpp" line="146"/>
        <source>duplicate: another host on the link has it</source>
        <translation>doppelt: Ein anderer Host im lokalen Netz hat sie</translation>
    </message>
    <message>
        <location filename="../app/interfaces/interface_model.cpp" line="148"/>
        <source>not in use</source>
        <translation>nicht in Gebrauch</translation>
    </message>
    <message>
        <location filename="../app/interfaces/interface_model.cpp" line="159"/>
        <source>Link-local IPv4 address</source>
        <translation>Link-lokale IPv4-Adresse</translation>
    </message>
    <message>
        <location filename="../app/interfaces/interface_model.cpp" line="160"/>
        <source>IPv4 address</source>
        <translation>IPv4-Adresse</translation>
    </message>
    <message>
        <location filename="../app/interfaces/interface_model.cpp" line="162"/>
        <source>Link-local IPv6 address</source>
        <translation>Link-lokale IPv6-Adresse</translation>
    </message>
    <message>
        <location filename="../app/interfaces/interface_model.cpp" line="165"/>
        <source>Temporary IPv6 address</source>
        <translation>Temporäre IPv6-Adresse</translation>
    </message>
    <message>
        <location filename="../app/interfaces/interface_model.cpp" line="166"/>
        <source>IPv6 address</source>
        <translation>IPv6-Adresse</translation>
    </message>
    <message>
        <location filename="../app/interfaces/interface_model.cpp" line="179"/>
        <source>mask %1</source>
        <translation>Maske %1</translation>
    </message>
    <message>
        <location filename="../app/interfaces/interface_model.cpp" line="182"/>
        <source>lease ends %1</source>
        <translation>Lease endet %1</translation>
    </message>
    <message>
        <location filename="../app/interfaces/interface_model.cpp" line="183"/>
        <source>valid until %1</source>
        <translation>gültig bis %1</translation>
    </message>
    <message>
        <location filename="../app/interfaces/interface_model.cpp" line="187"/>
        <source>preferred until %1</source>
        <translation>bevorzugt bis %1</translation>
    </message>
    <message>
        <location filename="../app/interfaces/interface_model.cpp" line="233"/>
        <source>Up</source>
        <translation>Aktiv</translation>
    </message>
    <message>
        <location filename="../app/interfaces/interface_model.cpp" line="233"/>
        <source>Down</source>
        <translation>Inaktiv</translation>
    </message>
    <message>
        <location filename="../app/interfaces/interface_model.cpp" line="263"/>
        <source>MAC address</source>
        <translation>MAC-Adresse</translation>
    </message>
    <message>
        <location filename="../app/interfaces/interface_model.cpp" line="267"/>
        <source>Speed</source>
        <translation>Geschwindigkeit</translation>
    </message>
    <message>
        <location filename="../app/interfaces/interface_model.cpp" line="270"/>
        <source>%1 sending, %2 receiving</source>
        <translation>%1 senden, %2 empfangen</translation>
    </message>
    <message>
        <location filename="../app/interfaces/interface_model.cpp" line="273"/>
        <source>MTU</source>
        <translation>MTU</translation>
    </message>
    <message>
        <location filename="../app/interfaces/interface_model.cpp" line="273"/>
        <source>%1 bytes</source>
        <translation>%1 Byte</translation>
    </message>
    <message>
        <location filename="../app/interfaces/interface_model.cpp" line="276"/>
        <source>Default gateway</source>
        <translation>Standardgateway</translation>
    </message>
    <message>
        <location filename="../app/interfaces/interface_model.cpp" line="280"/>
        <source>On</source>
        <translation>Ein</translation>
    </message>
    <message>
        <location filename="../app/interfaces/interface_model.cpp" line="280"/>
        <source>No lease found</source>
        <translation>Kein Lease gefunden</translation>
    </message>
    <message>
        <location filename="../app/interfaces/interface_model.cpp" line="281"/>
        <source>DHCP server</source>
        <translation>DHCP-Server</translation>
    </message>
    <message>
        <location filename="../app/interfaces/interface_model.cpp" line="283"/>
        <source>Lease obtained</source>
        <translation>Lease erhalten</translation>
    </message>
    <message>
        <location filename="../app/interfaces/interface_model.cpp" line="284"/>
        <source>Lease expires</source>
        <translation>Lease läuft ab</translation>
    </message>
    <message>
        <location filename="../app/interfaces/interface_model.cpp" line="286"/>
        <source>DHCPv6 server</source>
        <translation>DHCPv6-Server</translation>
    </message>
    <message>
        <location filename="../app/interfaces/interface_model.cpp" line="287"/>
        <source>DNS servers</source>
        <translation>DNS-Server</translation>
    </message>
    <message>
        <location filename="../app/interfaces/interface_model.cpp" line="289"/>
        <source>DNS suffix</source>
        <translation>DNS-Suffix</translation>
    </message>
    <message>
        <location filename="../app/interfaces/interface_model.cpp" line="293"/>
        <source>DNS search list</source>
        <translation>DNS-Suchliste</translation>
    </message>
</context>
<context>
    <name>corvane::app::InterfacesContext</name>
    <message>
        <location filename="../app/interfaces/interfaces_context.cpp" line="60"/>
        <source>Read at %1</source>
        <translation>Gelesen um %1</translation>
    </message>
    <message>
        <location filename="../app/interfaces/interfaces_context.cpp" line="65"/>
        <source>No network interfaces</source>
        <translation>Keine Netzwerkschnittstellen</translation>
    </message>
    <message>
        <location filename="../app/interfaces/interfaces_context.cpp" line="73"/>
        <source>1 network interface</source>
        <translation>1 Netzwerkschnittstelle</translation>
    </message>
    <message>
        <location filename="../app/interfaces/interfaces_context.cpp" line="74"/>
        <source>%1 network interfaces</source>
        <translation>%1 Netzwerkschnittstellen</translation>
    </message>
    <message>
        <location filename="../app/interfaces/interfaces_context.cpp" line="76"/>
        <source>%1 up</source>
        <translation>%1 aktiv</translation>
    </message>
    <message>
        <location filename="../app/interfaces/interfaces_context.cpp" line="77"/>
        <source>%1 down</source>
        <translation>%1 inaktiv</translation>
    </message>
    <message>
        <location filename="../app/interfaces/interfaces_context.cpp" line="78"/>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <location filename="../app/interfaces/interfaces_context.cpp" line="83"/>
        <source>No routes</source>
        <translation>Keine Routen</translation>
    </message>
    <message>
        <location filename="../app/interfaces/interfaces_context.cpp" line="86"/>
        <source>1 route</source>
        <translation>1 Route</translation>
    </message>
    <message>
        <location filename="../app/interfaces/interfaces_context.cpp" line="86"/>
        <source>%1 routes</source>
        <translation>%1 Routen</translation>
    </message>
    <message>
        <location filename="../app/interfaces/interfaces_context.cpp" line="91"/>
        <source>%1, 1 of them the system&apos;s own</source>
        <translation>%1, davon 1 vom System selbst</translation>
    </message>
    <message>
        <location filename="../app/interfaces/interfaces_context.cpp" line="92"/>
        <source>%1, %2 of them the system&apos;s own</source>
        <translation>%1, davon %2 vom System selbst</translation>
    </message>
    <message>
        <location filename="../app/interfaces/interfaces_context.cpp" line="94"/>
        <source>%1; 1 of the system&apos;s own hidden</source>
        <translation>%1; 1 Route des Systems ausgeblendet</translation>
    </message>
    <message>
        <location filename="../app/interfaces/interfaces_context.cpp" line="95"/>
        <source>%1; %2 of the system&apos;s own hidden</source>
        <translation>%1; %2 Routen des Systems ausgeblendet</translation>
    </message>
    <message>
        <location filename="../app/interfaces/interfaces_context.cpp" line="133"/>
        <source>Routes don&apos;t go by ports: enter just the host name or address.</source>
        <translation>Routen hängen nicht vom Port ab: Geben Sie nur den Hostnamen oder die Adresse ein.</translation>
    </message>
    <message>
        <location filename="../app/interfaces/interfaces_context.cpp" line="144"/>
        <source>Looking up the route to %1…</source>
        <translation>Die Route zu %1 wird ermittelt…</translation>
    </message>
    <message>
        <location filename="../app/interfaces/interfaces_context.cpp" line="162"/>
        <source>%1 doesn&apos;t resolve: there&apos;s no such host.</source>
        <translation>%1 lässt sich nicht auflösen: Diesen Host gibt es nicht.</translation>
    </message>
    <message>
        <location filename="../app/interfaces/interfaces_context.cpp" line="163"/>
        <source>Couldn&apos;t resolve %1: %2</source>
        <translation>%1 konnte nicht aufgelöst werden: %2</translation>
    </message>
    <message>
        <location filename="../app/interfaces/interfaces_context.cpp" line="170"/>
        <source>%1 [%2]</source>
        <translation>%1 [%2]</translation>
    </message>
    <message>
        <location filename="../app/interfaces/interfaces_context.cpp" line="173"/>
        <source>No route to %1: %2</source>
        <translation>Keine Route zu %1: %2</translation>
    </message>
    <message>
        <location filename="../app/interfaces/interfaces_context.cpp" line="185"/>
        <source>%1 goes via %2 on %3</source>
        <translation>%1 geht über %2 an %3</translation>
    </message>
    <message>
        <location filename="../app/interfaces/interfaces_context.cpp" line="186"/>
        <source>%1 goes via %2 on %3, from %4</source>
        <translation>%1 geht über %2 an %3, von %4</translation>
    </message>
    <message>
        <location filename="../app/interfaces/interfaces_context.cpp" line="188"/>
        <source>%1 is on %2&apos;s link</source>
        <translation>%1 ist direkt über %2 erreichbar</translation>
    </message>
    <message>
        <location filename="../app/interfaces/interfaces_context.cpp" line="189"/>
        <source>%1 is on %2&apos;s link, from %3</source>
        <translation>%1 ist direkt über %2 erreichbar, von %3</translation>
    </message>
    <message>
        <location filename="../app/interfaces/interfaces_context.cpp" line="193"/>
        <source>route %1, metric %2</source>
        <translation>Route %1, Metrik %2</translation>
    </message>
    <message>
        <location filename="../app/interfaces/interfaces_context.cpp" line="203"/>
        <source>Flushing the DNS cache… The system may ask for administrator rights.</source>
        <translation>Der DNS-Cache wird geleert… Das System fragt eventuell nach Administratorrechten.</translation>
    </message>
    <message>
        <location filename="../app/interfaces/interfaces_context.cpp" line="218"/>
        <source>DNS cache flushed at %1, with administrator rights</source>
        <translation>DNS-Cache um %1 geleert, mit Administratorrechten</translation>
    </message>
    <message>
        <location filename="../app/interfaces/interfaces_context.cpp" line="219"/>
        <source>DNS cache flushed at %1</source>
        <translation>DNS-Cache um %1 geleert</translation>
    </message>
    <message>
        <location filename="../app/interfaces/interfaces_context.cpp" line="224"/>
        <source>DNS cache not flushed: that takes administrator rights, which weren&apos;t given</source>
        <translation>DNS-Cache nicht geleert: Dafür sind Administratorrechte nötig, die nicht erteilt wurden</translation>
    </message>
    <message>
        <location filename="../app/interfaces/interfaces_context.cpp" line="229"/>
        <source>Flushing the DNS cache failed: %1</source>
        <translation>Leeren des DNS-Caches fehlgeschlagen: %1</translation>
    </message>
    <message>
        <location filename="../app/interfaces/interfaces_context.cpp" line="255"/>
        <source>Flushing the DNS cache…</source>
        <translation>Der DNS-Cache wird geleert…</translation>
    </message>
    <message>
        <location filename="../app/interfaces/interfaces_context.cpp" line="275"/>
        <source>routes</source>
        <comment>in an export&apos;s file name</comment>
        <translation>routen</translation>
    </message>
    <message>
        <location filename="../app/interfaces/interfaces_context.cpp" line="1"/>
        <source>%1, in table %2</source>
        <translation>%1, in Tabelle %2</translation>
    </message>
    <message>
        <location filename="../app/interfaces/interfaces_context.cpp" line="1"/>
        <source>%1 is dropped by a blackhole route, %2</source>
        <translation>%1 wird von einer Blackhole-Route verworfen, %2</translation>
    </message>
    <message>
        <location filename="../app/interfaces/interfaces_context.cpp" line="1"/>
        <source>%1 is refused by a prohibit route, %2</source>
        <translation>%1 wird von einer Prohibit-Route abgewiesen, %2</translation>
    </message>
    <message>
        <location filename="../app/interfaces/interfaces_context.cpp" line="1"/>
        <source>%1 is refused by an unreachable route, %2</source>
        <translation>%1 wird von einer Unreachable-Route abgewiesen, %2</translation>
    </message>
</context>
<context>
    <name>corvane::app::NeighborGraph</name>
    <message>
        <location filename="../app/discovery/neighbor_graph.cpp" line="66"/>
        <source>This computer</source>
        <translation>Dieser Computer</translation>
    </message>
    <message>
        <location filename="../app/discovery/neighbor_graph.cpp" line="544"/>
        <source>1 machine</source>
        <translation>1 Gerät</translation>
    </message>
    <message>
        <location filename="../app/discovery/neighbor_graph.cpp" line="545"/>
        <source>%1 machines</source>
        <translation>%1 Geräte</translation>
    </message>
    <message>
        <location filename="../app/discovery/neighbor_graph.cpp" line="546"/>
        <source>1 address</source>
        <translation>1 Adresse</translation>
    </message>
    <message>
        <location filename="../app/discovery/neighbor_graph.cpp" line="547"/>
        <source>%1 addresses</source>
        <translation>%1 Adressen</translation>
    </message>
</context>
<context>
    <name>corvane::app::NeighborModel</name>
    <message>
        <location filename="../app/discovery/neighbor_model.cpp" line="456"/>
        <source>neighbor cache</source>
        <translation>Nachbarcache</translation>
    </message>
    <message>
        <location filename="../app/discovery/neighbor_model.cpp" line="458"/>
        <source>ARP</source>
        <translation>ARP</translation>
    </message>
    <message>
        <location filename="../app/discovery/neighbor_model.cpp" line="460"/>
        <source>NDP</source>
        <translation>NDP</translation>
    </message>
    <message>
        <location filename="../app/discovery/neighbor_model.cpp" line="462"/>
        <source>all-nodes ping</source>
        <translation>Ping an alle Knoten</translation>
    </message>
    <message>
        <location filename="../app/discovery/neighbor_model.cpp" line="464"/>
        <source>EUI-64 guess</source>
        <translation>EUI-64-Vermutung</translation>
    </message>
    <message>
        <location filename="../app/discovery/neighbor_model.cpp" line="500"/>
        <source>Network</source>
        <translation>Netz</translation>
    </message>
    <message>
        <location filename="../app/discovery/neighbor_model.cpp" line="502"/>
        <source>Subnet</source>
        <translation>Subnetz</translation>
    </message>
    <message>
        <location filename="../app/discovery/neighbor_model.cpp" line="504"/>
        <source>Kind</source>
        <translation>Art</translation>
    </message>
    <message>
        <location filename="../app/discovery/neighbor_model.cpp" line="506"/>
        <source>Maker (MAC prefix)</source>
        <translation>Hersteller (MAC-Präfix)</translation>
    </message>
    <message>
        <location filename="../app/discovery/neighbor_model.cpp" line="514"/>
        <source>Grouped by network</source>
        <translation>Nach Netz gruppiert</translation>
    </message>
    <message>
        <location filename="../app/discovery/neighbor_model.cpp" line="516"/>
        <source>Grouped by subnet</source>
        <translation>Nach Subnetz gruppiert</translation>
    </message>
    <message>
        <location filename="../app/discovery/neighbor_model.cpp" line="518"/>
        <source>Grouped by kind</source>
        <translation>Nach Art gruppiert</translation>
    </message>
    <message>
        <location filename="../app/discovery/neighbor_model.cpp" line="520"/>
        <source>Grouped by maker&apos;s MAC prefix</source>
        <translation>Nach MAC-Präfix des Herstellers gruppiert</translation>
    </message>
    <message>
        <location filename="../app/discovery/neighbor_model.cpp" line="555"/>
        <source>Interface %1</source>
        <translation>Schnittstelle %1</translation>
    </message>
    <message>
        <location filename="../app/discovery/neighbor_model.cpp" line="609"/>
        <source>%1, as it tells with %2</source>
        <translation>%1, so meldet es sich per %2</translation>
    </message>
    <message>
        <location filename="../app/discovery/neighbor_model.cpp" line="611"/>
        <source>%1 in %2, as it tells with %3</source>
        <translation>%1 in %2, so meldet es sich per %3</translation>
    </message>
    <message>
        <location filename="../app/discovery/neighbor_model.cpp" line="618"/>
        <source>Services: %1</source>
        <translation>Dienste: %1</translation>
    </message>
    <message>
        <location filename="../app/discovery/neighbor_model.cpp" line="620"/>
        <source>A router</source>
        <translation>Ein Router</translation>
    </message>
    <message>
        <location filename="../app/discovery/neighbor_model.cpp" line="623"/>
        <source>MAC address %1, a private one: the device made it up, so it doesn&apos;t tell the maker.</source>
        <translation>MAC-Adresse %1, eine private: Das Gerät hat sie selbst erzeugt, sie verrät also nicht den Hersteller.</translation>
    </message>
    <message>
        <location filename="../app/discovery/neighbor_model.cpp" line="627"/>
        <source>MAC address %1, with the maker&apos;s prefix %2</source>
        <translation>MAC-Adresse %1, mit dem Herstellerpräfix %2</translation>
    </message>
    <message>
        <location filename="../app/discovery/neighbor_model.cpp" line="629"/>
        <source>On %1</source>
        <translation>An %1</translation>
    </message>
    <message>
        <location filename="../app/discovery/neighbor_model.cpp" line="630"/>
        <source>No address of its own anymore</source>
        <translation>Keine eigene Adresse mehr</translation>
    </message>
    <message>
        <location filename="../app/discovery/neighbor_model.cpp" line="632"/>
        <source>%1: %2, %3</source>
        <translation>%1: %2, %3</translation>
    </message>
    <message>
        <location filename="../app/discovery/neighbor_model.cpp" line="638"/>
        <source>%1 came from %2 at %3: another device had it before, or this one pretends to have it.</source>
        <translation>%1 kam um %3 von %2: Ein anderes Gerät hatte sie vorher, oder dieses gibt vor, sie zu haben.</translation>
    </message>
    <message>
        <location filename="../app/discovery/neighbor_model.cpp" line="643"/>
        <source>%1 went to %2 at %3.</source>
        <translation>%1 ging um %3 an %2.</translation>
    </message>
    <message>
        <location filename="../app/discovery/neighbor_model.cpp" line="669"/>
        <source>No address</source>
        <translation>Keine Adresse</translation>
    </message>
    <message>
        <location filename="../app/discovery/neighbor_model.cpp" line="670"/>
        <source>Link-local only on %1</source>
        <translation>Nur link-lokal an %1</translation>
    </message>
    <message>
        <location filename="../app/discovery/neighbor_model.cpp" line="674"/>
        <source>Routers</source>
        <translation>Router</translation>
    </message>
    <message>
        <location filename="../app/discovery/neighbor_model.cpp" line="674"/>
        <source>Hosts</source>
        <translation>Hosts</translation>
    </message>
    <message>
        <location filename="../app/discovery/neighbor_model.cpp" line="675"/>
        <source>Private MAC addresses</source>
        <translation>Private MAC-Adressen</translation>
    </message>
    <message>
        <location filename="../app/discovery/neighbor_model.cpp" line="730"/>
        <source>router</source>
        <translation>Router</translation>
    </message>
    <message>
        <location filename="../app/discovery/neighbor_model.cpp" line="737"/>
        <source>address changed hands</source>
        <translation>Adresse mit neuem Besitzer</translation>
    </message>
    <message>
        <location filename="../app/discovery/neighbor_model.cpp" line="741"/>
        <source> private</source>
        <translation> privat</translation>
    </message>
</context>
<context>
    <name>corvane::app::PathMtuContext</name>
    <message>
        <location filename="../app/pmtu/path_mtu_context.cpp" line="77"/>
        <source>The path MTU doesn&apos;t go by ports: enter just the host name or address.</source>
        <translation>Die Pfad-MTU hängt nicht vom Port ab: Geben Sie nur den Hostnamen oder die Adresse ein.</translation>
    </message>
    <message>
        <location filename="../app/pmtu/path_mtu_context.cpp" line="211"/>
        <source>%1 answered no ping of any size, not even %2 bytes: it doesn&apos;t answer pings, or they don&apos;t get through.</source>
        <translation>%1 hat auf keinen Ping irgendeiner Größe geantwortet, nicht einmal mit %2 Byte: Es beantwortet keine Pings, oder sie kommen nicht durch.</translation>
    </message>
    <message>
        <location filename="../app/pmtu/path_mtu_context.cpp" line="217"/>
        <source>The search stopped at %1 bytes: %2</source>
        <translation>Die Suche hielt bei %1 Byte an: %2</translation>
    </message>
    <message>
        <location filename="../app/pmtu/path_mtu_context.cpp" line="220"/>
        <source>The search failed: %1</source>
        <translation>Die Suche ist fehlgeschlagen: %1</translation>
    </message>
    <message>
        <location filename="../app/pmtu/path_mtu_context.cpp" line="232"/>
        <source>Resolving %1…</source>
        <translation>%1 wird aufgelöst…</translation>
    </message>
    <message>
        <location filename="../app/pmtu/path_mtu_context.cpp" line="234"/>
        <source>Finding the path MTU to %1, out on %2</source>
        <translation>Die Pfad-MTU zu %1 wird gesucht, hinaus über %2</translation>
    </message>
    <message>
        <location filename="../app/pmtu/path_mtu_context.cpp" line="237"/>
        <source>Finding the path MTU to %1</source>
        <translation>Die Pfad-MTU zu %1 wird gesucht</translation>
    </message>
    <message>
        <location filename="../app/pmtu/path_mtu_context.cpp" line="245"/>
        <source>%1: %2 to %3 bytes</source>
        <translation>%1: %2 bis %3 Byte</translation>
    </message>
    <message>
        <location filename="../app/pmtu/path_mtu_context.cpp" line="260"/>
        <source>Path MTU to %1: %2 bytes</source>
        <translation>Pfad-MTU zu %1: %2 Byte</translation>
    </message>
    <message>
        <location filename="../app/pmtu/path_mtu_context.cpp" line="266"/>
        <source>the interface packets go out on</source>
        <translation>die Schnittstelle, über die Pakete hinausgehen</translation>
    </message>
    <message>
        <location filename="../app/pmtu/path_mtu_context.cpp" line="276"/>
        <source>1 byte less than %1&apos;s MTU of %2 bytes: a link on the way has a smaller one, as tunnels, VPNs and PPPoE (%3 bytes) do.</source>
        <translation>1 Byte weniger als die MTU von %1 mit %2 Byte: Eine Verbindung auf dem Weg hat eine kleinere, wie Tunnel, VPNs und PPPoE (%3 Byte).</translation>
    </message>
    <message>
        <location filename="../app/pmtu/path_mtu_context.cpp" line="280"/>
        <source>%1 bytes less than %2&apos;s MTU of %3 bytes: a link on the way has a smaller one, as tunnels, VPNs and PPPoE (%4 bytes) do.</source>
        <translation>%1 Byte weniger als die MTU von %2 mit %3 Byte: Eine Verbindung auf dem Weg hat eine kleinere, wie Tunnel, VPNs und PPPoE (%4 Byte).</translation>
    </message>
    <message>
        <location filename="../app/pmtu/path_mtu_context.cpp" line="285"/>
        <source>As much as %1 takes: nothing on the way has a smaller MTU.</source>
        <translation>So viel, wie %1 aufnimmt: Nichts auf dem Weg hat eine kleinere MTU.</translation>
    </message>
    <message>
        <location filename="../app/pmtu/path_mtu_context.cpp" line="288"/>
        <source>The system doesn&apos;t tell %1&apos;s MTU; the search went up to %2 bytes, as Ethernet&apos;s is.</source>
        <translation>Das System nennt die MTU von %1 nicht; die Suche ging bis %2 Byte, so viel wie bei Ethernet.</translation>
    </message>
    <message>
        <location filename="../app/pmtu/path_mtu_context.cpp" line="295"/>
        <source>A router</source>
        <translation>Ein Router</translation>
    </message>
    <message>
        <location filename="../app/pmtu/path_mtu_context.cpp" line="297"/>
        <source>%1 said the next hop takes %2 bytes.</source>
        <translation>%1 meldete, dass der nächste Hop %2 Byte aufnimmt.</translation>
    </message>
    <message>
        <location filename="../app/pmtu/path_mtu_context.cpp" line="300"/>
        <source>Bigger packets vanished without a word: nothing on the way said they were too big. Such a black hole stalls connections that send big packets, unless the systems at their ends send smaller ones.</source>
        <translation>Größere Pakete verschwanden kommentarlos: Nichts auf dem Weg meldete, dass sie zu groß waren. Ein solches schwarzes Loch bringt Verbindungen mit großen Paketen zum Stocken, sofern die Systeme an ihren Enden nicht kleinere senden.</translation>
    </message>
    <message>
        <location filename="../app/pmtu/path_mtu_context.cpp" line="304"/>
        <source>The largest echo request that passes carries %1 bytes of data.</source>
        <translation>Die größte Echo-Anfrage, die durchkommt, trägt %1 Byte Daten.</translation>
    </message>
    <message>
        <location filename="../app/pmtu/path_mtu_context.cpp" line="310"/>
        <source>#|Time|Size|Response|RTT</source>
        <translation>#|Zeit|Größe|Antwort|RTT</translation>
    </message>
</context>
<context>
    <name>corvane::app::PathMtuModel</name>
    <message>
        <location filename="../app/pmtu/path_mtu_model.cpp" line="39"/>
        <source>Packet too big: the next hop takes %1 bytes</source>
        <translation>Paket zu groß: Der nächste Hop nimmt %1 Byte auf</translation>
    </message>
    <message>
        <location filename="../app/pmtu/path_mtu_model.cpp" line="40"/>
        <source>Packet too big</source>
        <translation>Paket zu groß</translation>
    </message>
    <message>
        <location filename="../app/pmtu/path_mtu_model.cpp" line="43"/>
        <source>No answer</source>
        <translation>Keine Antwort</translation>
    </message>
    <message>
        <location filename="../app/pmtu/path_mtu_model.cpp" line="46"/>
        <source>Reply</source>
        <translation>Antwort</translation>
    </message>
    <message>
        <location filename="../app/pmtu/path_mtu_model.cpp" line="56"/>
        <source>%1 (try %2)</source>
        <translation>%1 (Versuch %2)</translation>
    </message>
    <message>
        <location filename="../app/pmtu/path_mtu_model.cpp" line="85"/>
        <source>Path MTU (bigger packets vanished without a word)</source>
        <translation>Pfad-MTU (größere Pakete verschwanden kommentarlos)</translation>
    </message>
    <message>
        <location filename="../app/pmtu/path_mtu_model.cpp" line="86"/>
        <source>Path MTU</source>
        <translation>Pfad-MTU</translation>
    </message>
</context>
<context>
    <name>corvane::app::PingContext</name>
    <message>
        <location filename="../app/ping/ping_context.cpp" line="74"/>
        <source>The port goes into its own field: enter just the host name or address.</source>
        <translation>Der Port gehört in ein eigenes Feld: Geben Sie nur den Hostnamen oder die Adresse ein.</translation>
    </message>
    <message>
        <location filename="../app/ping/ping_context.cpp" line="75"/>
        <source>Ping doesn&apos;t use ports: enter just the host name or address.</source>
        <translation>Ping verwendet keine Ports: Geben Sie nur den Hostnamen oder die Adresse ein.</translation>
    </message>
    <message>
        <location filename="../app/ping/ping_context.cpp" line="194"/>
        <source>%1 %2</source>
        <translation>%1 %2</translation>
    </message>
    <message>
        <location filename="../app/ping/ping_context.cpp" line="248"/>
        <source>Resolving %1…</source>
        <translation>%1 wird aufgelöst…</translation>
    </message>
    <message>
        <location filename="../app/ping/ping_context.cpp" line="258"/>
        <source>Connecting to %1 on TCP port %2</source>
        <translation>Verbindung zu %1 über TCP-Port %2</translation>
    </message>
    <message>
        <location filename="../app/ping/ping_context.cpp" line="260"/>
        <source>Pinging %1 with %2 bytes of data</source>
        <translation>Ping an %1 mit %2 Byte Daten</translation>
    </message>
    <message>
        <location filename="../app/ping/ping_context.cpp" line="268"/>
        <source>%1: 1 probe</source>
        <translation>%1: 1 Probe</translation>
    </message>
    <message>
        <location filename="../app/ping/ping_context.cpp" line="269"/>
        <source>%1: %2 probes</source>
        <translation>%1: %2 Proben</translation>
    </message>
    <message>
        <location filename="../app/ping/ping_context.cpp" line="280"/>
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
        <location filename="../app/portscan/port_scan_context.cpp" line="268"/>
        <source>%1 closed</source>
        <translation>%1 geschlossen</translation>
    </message>
    <message>
        <location filename="../app/portscan/port_scan_context.cpp" line="274"/>
        <source>%1 failed</source>
        <translation>%1 fehlgeschlagen</translation>
    </message>
    <message>
        <location filename="../app/portscan/port_scan_context.cpp" line="286"/>
        <source>%1 min %2 s</source>
        <translation>%1 min %2 s</translation>
    </message>
    <message>
        <location filename="../app/portscan/port_scan_context.cpp" line="278"/>
        <source>%1 of %2 ports: %3</source>
        <translation>%1 von %2 Ports: %3</translation>
    </message>
    <message>
        <location filename="../app/portscan/port_scan_context.cpp" line="266"/>
        <source>%1 open</source>
        <translation>%1 offen</translation>
    </message>
    <message>
        <location filename="../app/portscan/port_scan_context.cpp" line="289"/>
        <source>%1 ports in %2: %3</source>
        <translation>%1 Ports in %2: %3</translation>
    </message>
    <message>
        <location filename="../app/portscan/port_scan_context.cpp" line="282"/>
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <location filename="../app/portscan/port_scan_context.cpp" line="270"/>
        <source>%1 timed out</source>
        <translation>%1 mit Timeout</translation>
    </message>
    <message>
        <location filename="../app/portscan/port_scan_context.cpp" line="272"/>
        <source>%1 unreachable</source>
        <translation>%1 nicht erreichbar</translation>
    </message>
    <message>
        <location filename="../app/portscan/port_scan_context.cpp" line="288"/>
        <source>1 port in %1: %2</source>
        <translation>1 Port in %1: %2</translation>
    </message>
    <message>
        <location filename="../app/portscan/port_scan_context.cpp" line="123"/>
        <source>All ports (1–65535)</source>
        <translation>Alle Ports (1–65535)</translation>
    </message>
    <message>
        <location filename="../app/portscan/port_scan_context.cpp" line="122"/>
        <source>Common services (%1 ports)</source>
        <translation>Gängige Dienste (%1 Ports)</translation>
    </message>
    <message>
        <location filename="../app/portscan/port_scan_context.cpp" line="227"/>
        <source>Couldn&apos;t resolve %1 right now: %2</source>
        <translation>%1 ließ sich gerade nicht auflösen: %2</translation>
    </message>
    <message>
        <location filename="../app/portscan/port_scan_context.cpp" line="229"/>
        <source>Couldn&apos;t resolve %1: %2</source>
        <translation>%1 ließ sich nicht auflösen: %2</translation>
    </message>
    <message>
        <location filename="../app/portscan/port_scan_context.cpp" line="102"/>
        <source>Not a port: %1. Ports go from 1 to 65535, and ranges of them look like 8000-8100.</source>
        <translation>Kein Port: %1. Ports gehen von 1 bis 65535, und Bereiche davon sehen aus wie 8000-8100.</translation>
    </message>
    <message>
        <location filename="../app/portscan/port_scan_context.cpp" line="243"/>
        <source>Resolving %1…</source>
        <translation>%1 wird aufgelöst…</translation>
    </message>
    <message>
        <location filename="../app/portscan/port_scan_context.cpp" line="251"/>
        <source>Scanning %1: %2 of %3 ports</source>
        <translation>Scanne %1: %2 von %3 Ports</translation>
    </message>
    <message>
        <location filename="../app/portscan/port_scan_context.cpp" line="244"/>
        <source>Scanning %1…</source>
        <translation>Scanne %1…</translation>
    </message>
    <message>
        <location filename="../app/portscan/port_scan_context.cpp" line="68"/>
        <source>The ports go in the Ports field: enter just the host name or address here.</source>
        <translation>Die Ports gehören ins Feld „Ports“: Geben Sie hier nur den Hostnamen oder die Adresse ein.</translation>
    </message>
    <message>
        <location filename="../app/portscan/port_scan_context.cpp" line="106"/>
        <source>The range %1 ends before it starts.</source>
        <translation>Der Bereich %1 endet, bevor er beginnt.</translation>
    </message>
    <message>
        <location filename="../app/portscan/port_scan_context.cpp" line="121"/>
        <source>Well-known ports (1–1023)</source>
        <translation>Bekannte Ports (1–1023)</translation>
    </message>
    <message>
        <location filename="../app/portscan/port_scan_context.cpp" line="265"/>
        <source>none open</source>
        <translation>keiner offen</translation>
    </message>
    <message>
        <location filename="../app/portscan/port_scan_context.cpp" line="172"/>
        <location filename="../app/portscan/port_scan_context.cpp" line="298"/>
        <source>%1 %2</source>
        <translation>%1 %2</translation>
    </message>
    <message>
        <location filename="../app/portscan/port_scan_context.cpp" line="294"/>
        <source>Ports|Tested / service|Open|Closed|Timed out|Unreachable|Failed</source>
        <translation>Ports|Getestet / Dienst|Offen|Geschlossen|Timeout|Unerreichbar|Fehlgeschlagen</translation>
    </message>
</context>
<context>
    <name>corvane::app::PortScanModel</name>
    <message>
        <location filename="../app/portscan/port_scan_model.cpp" line="323"/>
        <source>%1 of %2</source>
        <translation>%1 von %2</translation>
    </message>
    <message>
        <location filename="../app/portscan/port_scan_model.cpp" line="255"/>
        <source>Closed</source>
        <translation>Geschlossen</translation>
    </message>
    <message>
        <location filename="../app/portscan/port_scan_model.cpp" line="244"/>
        <source>Destination unreachable</source>
        <translation>Ziel nicht erreichbar</translation>
    </message>
    <message>
        <location filename="../app/portscan/port_scan_model.cpp" line="258"/>
        <source>Failed</source>
        <translation>Fehlgeschlagen</translation>
    </message>
    <message>
        <location filename="../app/portscan/port_scan_model.cpp" line="254"/>
        <source>Open</source>
        <translation>Offen</translation>
    </message>
    <message>
        <location filename="../app/portscan/port_scan_model.cpp" line="245"/>
        <source>The connect failed</source>
        <translation>Der Verbindungsversuch ist fehlgeschlagen</translation>
    </message>
    <message>
        <location filename="../app/portscan/port_scan_model.cpp" line="256"/>
        <source>Timed out</source>
        <translation>Timeout</translation>
    </message>
    <message>
        <location filename="../app/portscan/port_scan_model.cpp" line="257"/>
        <source>Unreachable</source>
        <translation>Unerreichbar</translation>
    </message>
    <message>
        <location filename="../app/portscan/port_scan_model.cpp" line="309"/>
        <source>open</source>
        <translation>offen</translation>
    </message>
</context>
<context>
    <name>corvane::app::ProbeContext</name>
    <message>
        <location filename="../app/probe/probe_context.cpp" line="79"/>
        <source>%1 doesn&apos;t resolve: there&apos;s no such host.</source>
        <translation>%1 lässt sich nicht auflösen: Diesen Host gibt es nicht.</translation>
    </message>
    <message>
        <location filename="../app/probe/probe_context.cpp" line="82"/>
        <source>%1 has no IPv6 address.</source>
        <translation>%1 hat keine IPv6-Adresse.</translation>
    </message>
    <message>
        <location filename="../app/probe/probe_context.cpp" line="83"/>
        <source>%1 has no IPv4 address.</source>
        <translation>%1 hat keine IPv4-Adresse.</translation>
    </message>
    <message>
        <location filename="../app/probe/probe_context.cpp" line="85"/>
        <source>Couldn&apos;t resolve %1 right now: %2</source>
        <translation>%1 konnte gerade nicht aufgelöst werden: %2</translation>
    </message>
    <message>
        <location filename="../app/probe/probe_context.cpp" line="87"/>
        <source>Couldn&apos;t resolve %1: %2</source>
        <translation>%1 konnte nicht aufgelöst werden: %2</translation>
    </message>
</context>
<context>
    <name>corvane::app::RouteModel</name>
    <message>
        <location filename="../app/interfaces/route_model.cpp" line="122"/>
        <source>Manual</source>
        <translation>Manuell</translation>
    </message>
    <message>
        <location filename="../app/interfaces/route_model.cpp" line="124"/>
        <source>System</source>
        <translation>System</translation>
    </message>
    <message>
        <location filename="../app/interfaces/route_model.cpp" line="126"/>
        <source>DHCP</source>
        <translation>DHCP</translation>
    </message>
    <message>
        <location filename="../app/interfaces/route_model.cpp" line="128"/>
        <source>Router advertisement</source>
        <translation>Routerankündigung</translation>
    </message>
    <message>
        <location filename="../app/interfaces/route_model.cpp" line="160"/>
        <source>Interface %1</source>
        <translation>Schnittstelle %1</translation>
    </message>
    <message>
        <location filename="../app/interfaces/route_model.cpp" line="164"/>
        <source>On-link</source>
        <translation>Direkt verbunden</translation>
    </message>
    <message>
        <location filename="../app/interfaces/route_model.cpp" line="172"/>
        <source>%1: the default route, for every address no other route has</source>
        <translation>%1: die Standardroute, für jede Adresse, die keine andere Route hat</translation>
    </message>
    <message>
        <location filename="../app/interfaces/route_model.cpp" line="177"/>
        <source>Packets go to the router %1, on %2</source>
        <translation>Pakete gehen an den Router %1, über %2</translation>
    </message>
    <message>
        <location filename="../app/interfaces/route_model.cpp" line="178"/>
        <source>On %1&apos;s link: packets go to the destination directly</source>
        <translation>Direkt über %1: Pakete gehen ohne Router ans Ziel</translation>
    </message>
    <message>
        <location filename="../app/interfaces/route_model.cpp" line="179"/>
        <source>Metric %1: of the routes to the same prefix, the one with the lowest metric wins</source>
        <translation>Metrik %1: Von den Routen zum selben Präfix gewinnt die mit der niedrigsten Metrik</translation>
    </message>
    <message>
        <location filename="../app/interfaces/route_model.cpp" line="184"/>
        <source>Set up by hand, or by a program such as a VPN client</source>
        <translation>Von Hand eingerichtet oder von einem Programm wie einem VPN-Client</translation>
    </message>
    <message>
        <location filename="../app/interfaces/route_model.cpp" line="187"/>
        <source>The system&apos;s own, for its interfaces&apos; networks and addresses</source>
        <translation>Vom System selbst, für die Netze und Adressen seiner Schnittstellen</translation>
    </message>
    <message>
        <location filename="../app/interfaces/route_model.cpp" line="190"/>
        <source>From a DHCP server</source>
        <translation>Von einem DHCP-Server</translation>
    </message>
    <message>
        <location filename="../app/interfaces/route_model.cpp" line="193"/>
        <source>From a router&apos;s advertisement</source>
        <translation>Aus der Ankündigung eines Routers</translation>
    </message>
    <message>
        <location filename="../app/interfaces/route_model.cpp" line="410"/>
        <source>Destination</source>
        <translation>Ziel</translation>
    </message>
    <message>
        <location filename="../app/interfaces/route_model.cpp" line="410"/>
        <source>Gateway</source>
        <translation>Gateway</translation>
    </message>
    <message>
        <location filename="../app/interfaces/route_model.cpp" line="410"/>
        <source>Interface</source>
        <translation>Schnittstelle</translation>
    </message>
    <message>
        <location filename="../app/interfaces/route_model.cpp" line="410"/>
        <source>Metric</source>
        <translation>Metrik</translation>
    </message>
    <message>
        <location filename="../app/interfaces/route_model.cpp" line="410"/>
        <source>Origin</source>
        <translation>Herkunft</translation>
    </message>
    <message>
        <location filename="../app/interfaces/route_model.cpp" line="1"/>
        <source>Blackhole</source>
        <translation>Blackhole</translation>
    </message>
    <message>
        <location filename="../app/interfaces/route_model.cpp" line="1"/>
        <source>Unreachable</source>
        <translation>Unerreichbar</translation>
    </message>
    <message>
        <location filename="../app/interfaces/route_model.cpp" line="1"/>
        <source>Prohibited</source>
        <translation>Verboten</translation>
    </message>
    <message>
        <location filename="../app/interfaces/route_model.cpp" line="1"/>
        <source>Throw</source>
        <translation>Throw</translation>
    </message>
    <message>
        <location filename="../app/interfaces/route_model.cpp" line="1"/>
        <source>Table %1</source>
        <translation>Tabelle %1</translation>
    </message>
    <message>
        <location filename="../app/interfaces/route_model.cpp" line="1"/>
        <source>%1, table %2</source>
        <translation>%1, Tabelle %2</translation>
    </message>
    <message>
        <location filename="../app/interfaces/route_model.cpp" line="1"/>
        <source>Packets to it are dropped without an answer</source>
        <translation>Pakete dorthin werden ohne Antwort verworfen</translation>
    </message>
    <message>
        <location filename="../app/interfaces/route_model.cpp" line="1"/>
        <source>Packets to it are refused: the sender hears the host is unreachable</source>
        <translation>Pakete dorthin werden abgewiesen: Der Absender erfährt, dass der Host unerreichbar ist</translation>
    </message>
    <message>
        <location filename="../app/interfaces/route_model.cpp" line="1"/>
        <source>Packets to it are refused: the sender hears it is administratively prohibited</source>
        <translation>Pakete dorthin werden abgewiesen: Der Absender erfährt, dass es administrativ verboten ist</translation>
    </message>
    <message>
        <location filename="../app/interfaces/route_model.cpp" line="1"/>
        <source>The lookup leaves this table and goes on with the next routing rule</source>
        <translation>Die Suche verlässt diese Tabelle und geht mit der nächsten Routing-Regel weiter</translation>
    </message>
    <message>
        <location filename="../app/interfaces/route_model.cpp" line="1"/>
        <source>In routing table %1, not the main one: routing rules choose when it is asked</source>
        <translation>In Routing-Tabelle %1, nicht der Haupttabelle: Routing-Regeln bestimmen, wann sie gefragt wird</translation>
    </message>
</context>
<context>
    <name>corvane::app::RttPlot</name>
    <message>
        <location filename="../app/plot/rtt_plot_probe.cpp" line="63"/>
        <source>Not seen in this scan</source>
        <translation>In diesem Scan nicht gesehen</translation>
    </message>
    <message>
        <location filename="../app/plot/rtt_plot_probe.cpp" line="65"/>
        <source>Scan failed</source>
        <translation>Scan fehlgeschlagen</translation>
    </message>
    <message>
        <location filename="../app/plot/rtt_plot_probe.cpp" line="67"/>
        <source>Signal strength unavailable</source>
        <translation>Signalstärke nicht verfügbar</translation>
    </message>
    <message>
        <location filename="../app/plot/rtt_plot_probe.cpp" line="86"/>
        <source>Attempts: %1</source>
        <translation>Versuche: %1</translation>
    </message>
    <message>
        <location filename="../app/plot/rtt_plot_probe.cpp" line="157"/>
        <source>The plot shows the probes from %1 to %2.</source>
        <translation>Das Diagramm zeigt die Proben von %1 bis %2.</translation>
    </message>
</context>
<context>
    <name>corvane::app::RttStatisticsModel</name>
    <message>
        <location filename="../app/plot/rtt_statistics_model.cpp" line="93"/>
        <source>No probe has been answered yet.</source>
        <translation>Noch keine Probe wurde beantwortet.</translation>
    </message>
    <message>
        <location filename="../app/plot/rtt_statistics_model.cpp" line="95"/>
        <source>Answered probes so far: %1.</source>
        <translation>Bisher beantwortete Proben: %1.</translation>
    </message>
    <message>
        <location filename="../app/plot/rtt_statistics_model.cpp" line="98"/>
        <source>Shows once %1 probes are answered: before that, the slowest answer alone would decide it.</source>
        <translation>Erscheint, sobald %1 Proben beantwortet sind: vorher würde die langsamste Antwort allein darüber entscheiden.</translation>
    </message>
    <message>
        <location filename="../app/plot/rtt_statistics_model.cpp" line="106"/>
        <source>The shortest response time: how long the path takes at least.</source>
        <translation>Die kürzeste Antwortzeit: so lange braucht der Weg mindestens.</translation>
    </message>
    <message>
        <location filename="../app/plot/rtt_statistics_model.cpp" line="109"/>
        <source>The median: half the response times are shorter, half longer.</source>
        <translation>Der Median: Die Hälfte der Antwortzeiten ist kürzer, die Hälfte länger.</translation>
    </message>
    <message>
        <location filename="../app/plot/rtt_statistics_model.cpp" line="112"/>
        <source>The longest response time.</source>
        <translation>Die längste Antwortzeit.</translation>
    </message>
    <message>
        <location filename="../app/plot/rtt_statistics_model.cpp" line="115"/>
        <source>%1% of the response times are shorter.</source>
        <translation>%1 % der Antwortzeiten sind kürzer.</translation>
    </message>
</context>
<context>
    <name>corvane::app::SocketModel</name>
    <message>
        <location filename="../app/connections/socket_texts.cpp" line="55"/>
        <source>Closed</source>
        <translation>Geschlossen</translation>
    </message>
    <message>
        <location filename="../app/connections/socket_texts.cpp" line="56"/>
        <source>Listening</source>
        <translation>Lauscht</translation>
    </message>
    <message>
        <location filename="../app/connections/socket_texts.cpp" line="57"/>
        <source>SYN sent</source>
        <translation>SYN gesendet</translation>
    </message>
    <message>
        <location filename="../app/connections/socket_texts.cpp" line="58"/>
        <source>SYN received</source>
        <translation>SYN empfangen</translation>
    </message>
    <message>
        <location filename="../app/connections/socket_texts.cpp" line="59"/>
        <source>Established</source>
        <translation>Aufgebaut</translation>
    </message>
    <message>
        <location filename="../app/connections/socket_texts.cpp" line="60"/>
        <source>FIN wait 1</source>
        <translation>FIN-Wait 1</translation>
    </message>
    <message>
        <location filename="../app/connections/socket_texts.cpp" line="61"/>
        <source>FIN wait 2</source>
        <translation>FIN-Wait 2</translation>
    </message>
    <message>
        <location filename="../app/connections/socket_texts.cpp" line="62"/>
        <source>Close wait</source>
        <translation>Close-Wait</translation>
    </message>
    <message>
        <location filename="../app/connections/socket_texts.cpp" line="63"/>
        <source>Closing</source>
        <translation>Schließend</translation>
    </message>
    <message>
        <location filename="../app/connections/socket_texts.cpp" line="64"/>
        <source>Last ACK</source>
        <translation>Last-ACK</translation>
    </message>
    <message>
        <location filename="../app/connections/socket_texts.cpp" line="65"/>
        <source>Time wait</source>
        <translation>Time-Wait</translation>
    </message>
    <message>
        <location filename="../app/connections/socket_texts.cpp" line="66"/>
        <source>Being deleted</source>
        <translation>Wird gelöscht</translation>
    </message>
    <message>
        <location filename="../app/connections/socket_texts.cpp" line="67"/>
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
    <message>
        <location filename="../app/connections/socket_texts.cpp" line="95"/>
        <source>the socket is neither connected nor listening.</source>
        <translation>Der Socket ist weder verbunden, noch lauscht er.</translation>
    </message>
    <message>
        <location filename="../app/connections/socket_texts.cpp" line="96"/>
        <source>it waits for connections.</source>
        <translation>Er wartet auf Verbindungen.</translation>
    </message>
    <message>
        <location filename="../app/connections/socket_texts.cpp" line="98"/>
        <source>this computer asked to connect, and waits for an answer. Connections that stay in this state point to a host that&apos;s down, or to a firewall that drops them.</source>
        <translation>Dieser Computer hat eine Verbindung angefragt und wartet auf Antwort. Verbindungen, die in diesem Zustand bleiben, deuten auf einen Host, der nicht läuft, oder auf eine Firewall, die sie verwirft.</translation>
    </message>
    <message>
        <location filename="../app/connections/socket_texts.cpp" line="102"/>
        <source>the other end asked to connect, and this computer answered; the handshake isn&apos;t done yet.</source>
        <translation>Die Gegenstelle hat eine Verbindung angefragt, und dieser Computer hat geantwortet; der Handshake ist noch nicht abgeschlossen.</translation>
    </message>
    <message>
        <location filename="../app/connections/socket_texts.cpp" line="104"/>
        <source>the connection is open.</source>
        <translation>Die Verbindung ist offen.</translation>
    </message>
    <message>
        <location filename="../app/connections/socket_texts.cpp" line="106"/>
        <source>this computer closed its side, and waits for the other end to acknowledge that.</source>
        <translation>Dieser Computer hat seine Seite geschlossen und wartet darauf, dass die Gegenstelle das bestätigt.</translation>
    </message>
    <message>
        <location filename="../app/connections/socket_texts.cpp" line="109"/>
        <source>this computer closed its side; the other end hasn&apos;t closed its own yet.</source>
        <translation>Dieser Computer hat seine Seite geschlossen; die Gegenstelle hat ihre noch nicht geschlossen.</translation>
    </message>
    <message>
        <location filename="../app/connections/socket_texts.cpp" line="111"/>
        <source>the other end closed its side; the program here hasn&apos;t closed its own yet. Connections that pile up in this state point to a program that doesn&apos;t close them.</source>
        <translation>Die Gegenstelle hat ihre Seite geschlossen; das Programm hier hat seine noch nicht geschlossen. Verbindungen, die sich in diesem Zustand häufen, deuten auf ein Programm, das sie nicht schließt.</translation>
    </message>
    <message>
        <location filename="../app/connections/socket_texts.cpp" line="115"/>
        <source>both ends closed their sides at once, and wait for each other&apos;s acknowledgment.</source>
        <translation>Beide Seiten haben gleichzeitig geschlossen und warten auf die Bestätigung der jeweils anderen.</translation>
    </message>
    <message>
        <location filename="../app/connections/socket_texts.cpp" line="118"/>
        <source>the other end closed its side first, then this computer; it waits for the last acknowledgment.</source>
        <translation>Erst hat die Gegenstelle ihre Seite geschlossen, dann dieser Computer; er wartet auf die letzte Bestätigung.</translation>
    </message>
    <message>
        <location filename="../app/connections/socket_texts.cpp" line="121"/>
        <source>the connection is closed. The system holds on to its ports for a while, so that packets still on the way don&apos;t reach a new connection between them.</source>
        <translation>Die Verbindung ist geschlossen. Das System hält ihre Ports noch eine Weile fest, damit Pakete, die noch unterwegs sind, keine neue Verbindung zwischen ihnen erreichen.</translation>
    </message>
    <message>
        <location filename="../app/connections/socket_texts.cpp" line="123"/>
        <source>the system is deleting the connection.</source>
        <translation>Das System löscht die Verbindung.</translation>
    </message>
    <message>
        <location filename="../app/connections/socket_texts.cpp" line="124"/>
        <source>the system has it in a state that TCP doesn&apos;t have.</source>
        <translation>Das System führt ihn in einem Zustand, den TCP nicht kennt.</translation>
    </message>
    <message>
        <location filename="../app/connections/socket_texts.cpp" line="155"/>
        <source>There at the first read, at %1</source>
        <translation>Schon beim ersten Lesen da, um %1</translation>
    </message>
    <message>
        <location filename="../app/connections/socket_texts.cpp" line="158"/>
        <source>Changed from %1 at %2</source>
        <translation>Um %2 von %1 gewechselt</translation>
    </message>
    <message>
        <location filename="../app/connections/socket_texts.cpp" line="159"/>
        <source>Showed up at %1</source>
        <translation>Aufgetaucht um %1</translation>
    </message>
    <message>
        <location filename="../app/connections/socket_texts.cpp" line="162"/>
        <source>Changed from %1 between %2 and %3</source>
        <translation>Zwischen %2 und %3 von %1 gewechselt</translation>
    </message>
    <message>
        <location filename="../app/connections/socket_texts.cpp" line="163"/>
        <source>Showed up between %1 and %2</source>
        <translation>Zwischen %1 und %2 aufgetaucht</translation>
    </message>
    <message>
        <location filename="../app/connections/socket_texts.cpp" line="247"/>
        <source>process %1</source>
        <translation>Prozess %1</translation>
    </message>
    <message>
        <location filename="../app/connections/socket_texts.cpp" line="261"/>
        <source>A %1 connection between this computer&apos;s %2 and %3</source>
        <translation>Eine %1-Verbindung zwischen %2 dieses Computers und %3</translation>
    </message>
    <message>
        <location filename="../app/connections/socket_texts.cpp" line="268"/>
        <source>%1 is %2</source>
        <translation>%1 ist %2</translation>
    </message>
    <message>
        <location filename="../app/connections/socket_texts.cpp" line="272"/>
        <source>A %1 socket that listens on %2</source>
        <translation>Ein %1-Socket, der auf %2 lauscht</translation>
    </message>
    <message>
        <location filename="../app/connections/socket_texts.cpp" line="273"/>
        <source>A %1 socket on %2</source>
        <translation>Ein %1-Socket auf %2</translation>
    </message>
    <message>
        <location filename="../app/connections/socket_texts.cpp" line="277"/>
        <source>A %1 socket that listens on port %2 of all of this computer&apos;s addresses</source>
        <translation>Ein %1-Socket, der auf Port %2 aller Adressen dieses Computers lauscht</translation>
    </message>
    <message>
        <location filename="../app/connections/socket_texts.cpp" line="280"/>
        <source>A %1 socket on port %2 of all of this computer&apos;s addresses</source>
        <translation>Ein %1-Socket auf Port %2 aller Adressen dieses Computers</translation>
    </message>
    <message>
        <location filename="../app/connections/socket_texts.cpp" line="284"/>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <location filename="../app/connections/socket_texts.cpp" line="290"/>
        <source>Opened by process %1</source>
        <translation>Geöffnet von Prozess %1</translation>
    </message>
    <message>
        <location filename="../app/connections/socket_texts.cpp" line="292"/>
        <source>Opened by %1, process %2</source>
        <translation>Geöffnet von %1, Prozess %2</translation>
    </message>
    <message>
        <location filename="../app/connections/socket_texts.cpp" line="294"/>
        <source>Opened by %1, process %2: %3</source>
        <translation>Geöffnet von %1, Prozess %2: %3</translation>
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
        <location filename="../app/trace/trace_context.cpp" line="85"/>
        <source>Traceroute doesn&apos;t use ports: enter just the host name or address.</source>
        <translation>Traceroute verwendet keine Ports: Geben Sie nur den Hostnamen oder die Adresse ein.</translation>
    </message>
    <message>
        <location filename="../app/trace/trace_context.cpp" line="180"/>
        <source>Hop %1</source>
        <translation>Hop %1</translation>
    </message>
    <message>
        <location filename="../app/trace/trace_context.cpp" line="181"/>
        <source>Hop %1: %2</source>
        <translation>Hop %1: %2</translation>
    </message>
    <message>
        <location filename="../app/trace/trace_context.cpp" line="310"/>
        <source>No probe could be sent: %1</source>
        <translation>Keine Probe konnte gesendet werden: %1</translation>
    </message>
    <message>
        <location filename="../app/trace/trace_context.cpp" line="342"/>
        <source>Resolving %1…</source>
        <translation>%1 wird aufgelöst…</translation>
    </message>
    <message>
        <location filename="../app/trace/trace_context.cpp" line="344"/>
        <source>Tracing %1, round %2</source>
        <translation>Route zu %1 wird verfolgt, Runde %2</translation>
    </message>
    <message>
        <location filename="../app/trace/trace_context.cpp" line="345"/>
        <source>Tracing %1, round %2 of %3</source>
        <translation>Route zu %1 wird verfolgt, Runde %2 von %3</translation>
    </message>
    <message>
        <location filename="../app/trace/trace_context.cpp" line="363"/>
        <source>%1, hop %2</source>
        <translation>%1, Hop %2</translation>
    </message>
    <message>
        <location filename="../app/trace/trace_context.cpp" line="364"/>
        <source>%1, hop %2: %3</source>
        <translation>%1, Hop %2: %3</translation>
    </message>
    <message>
        <location filename="../app/trace/trace_context.cpp" line="368"/>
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
        <location filename="../app/trace/trace_hop_model.cpp" line="332"/>
        <source>Unanswered packets: %1 of %2 (including retries)</source>
        <translation>Unbeantwortete Pakete: %1 von %2 (Wiederholungen eingeschlossen)</translation>
    </message>
    <message>
        <location filename="../app/trace/trace_hop_model.cpp" line="336"/>
        <source>Routers often filter or limit ICMP replies.
Other traffic may still reach its destination without loss.</source>
        <translation>Router filtern oder begrenzen ICMP-Antworten oft.
Anderer Verkehr kann sein Ziel trotzdem ohne Verlust erreichen.</translation>
    </message>
    <message>
        <location filename="../app/trace/trace_hop_model.cpp" line="356"/>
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
        <location filename="../app/trace/trace_hop_model.cpp" line="379"/>
        <source>(beyond the path)</source>
        <translation>(jenseits des Pfads)</translation>
    </message>
    <message>
        <location filename="../app/trace/trace_hop_model.cpp" line="379"/>
        <source>%1 (beyond the path)</source>
        <translation>%1 (jenseits des Pfads)</translation>
    </message>
</context>
<context>
    <name>corvane::app::WhoisContext</name>
    <message>
        <location filename="../app/whois/whois_context.cpp" line="89"/>
        <source>AS numbers go up to 4294967295.</source>
        <translation>AS-Nummern reichen bis 4294967295.</translation>
    </message>
    <message>
        <location filename="../app/whois/whois_context.cpp" line="98"/>
        <source>Not a domain name, IP address or AS number, like example.com, 192.0.2.1 or AS64496.</source>
        <translation>Weder Domainname noch IP-Adresse noch AS-Nummer wie example.com, 192.0.2.1 oder AS64496.</translation>
    </message>
    <message>
        <location filename="../app/whois/whois_context.cpp" line="115"/>
        <source>Asking %1 about %2…</source>
        <translation>%1 wird nach %2 gefragt…</translation>
    </message>
    <message>
        <location filename="../app/whois/whois_context.cpp" line="175"/>
        <source>[It sent nothing.]</source>
        <translation>[Es kam nichts zurück.]</translation>
    </message>
    <message>
        <location filename="../app/whois/whois_context.cpp" line="179"/>
        <source>[Cut off here: the response goes on past %1 MiB.]</source>
        <translation>[Hier abgeschnitten: Die Antwort geht über %1 MiB hinaus.]</translation>
    </message>
    <message>
        <location filename="../app/whois/whois_context.cpp" line="263"/>
        <source>%1 doesn&apos;t resolve: there&apos;s no such host.</source>
        <translation>%1 lässt sich nicht auflösen: Diesen Host gibt es nicht.</translation>
    </message>
    <message>
        <location filename="../app/whois/whois_context.cpp" line="265"/>
        <source>%1 has no address.</source>
        <translation>%1 hat keine Adresse.</translation>
    </message>
    <message>
        <location filename="../app/whois/whois_context.cpp" line="267"/>
        <source>Couldn&apos;t resolve %1 right now: %2</source>
        <translation>%1 konnte gerade nicht aufgelöst werden: %2</translation>
    </message>
    <message>
        <location filename="../app/whois/whois_context.cpp" line="269"/>
        <source>Couldn&apos;t resolve %1: %2</source>
        <translation>%1 konnte nicht aufgelöst werden: %2</translation>
    </message>
    <message>
        <location filename="../app/whois/whois_context.cpp" line="274"/>
        <source>%1 didn&apos;t answer within %2 s.</source>
        <translation>%1 hat nicht innerhalb von %2 s geantwortet.</translation>
    </message>
    <message>
        <location filename="../app/whois/whois_context.cpp" line="275"/>
        <source>%1 didn&apos;t finish its answer within %2 s.</source>
        <translation>%1 hat seine Antwort nicht innerhalb von %2 s beendet.</translation>
    </message>
    <message>
        <location filename="../app/whois/whois_context.cpp" line="278"/>
        <source>%1 refused the connection: nothing listens on port %2.</source>
        <translation>%1 hat die Verbindung abgelehnt: Auf Port %2 lauscht nichts.</translation>
    </message>
    <message>
        <location filename="../app/whois/whois_context.cpp" line="281"/>
        <source>Couldn&apos;t get an answer from %1: %2</source>
        <translation>Keine Antwort von %1 erhalten: %2</translation>
    </message>
</context>
<context>
    <name>corvane::app::WifiContext</name>
    <message>
        <location filename="../app/wifi/wifi_context.cpp" line="61"/>
        <source>5 s</source>
        <translation>5 s</translation>
    </message>
    <message>
        <location filename="../app/wifi/wifi_context.cpp" line="61"/>
        <source>10 s</source>
        <translation>10 s</translation>
    </message>
    <message>
        <location filename="../app/wifi/wifi_context.cpp" line="61"/>
        <source>30 s</source>
        <translation>30 s</translation>
    </message>
    <message>
        <location filename="../app/wifi/wifi_context.cpp" line="61"/>
        <source>1 min</source>
        <translation>1 min</translation>
    </message>
    <message>
        <location filename="../app/wifi/wifi_context.cpp" line="65"/>
        <source>All adapters</source>
        <translation>Alle Adapter</translation>
    </message>
    <message>
        <location filename="../app/wifi/wifi_context.cpp" line="164"/>
        <location filename="../app/wifi/wifi_context.cpp" line="351"/>
        <source>This computer has no Wi-Fi adapter.</source>
        <translation>Dieser Computer hat keinen WLAN-Adapter.</translation>
    </message>
    <message>
        <location filename="../app/wifi/wifi_context.cpp" line="237"/>
        <source>Location permission is required to scan Wi-Fi.</source>
        <translation>Zum Scannen von WLANs ist die Standortberechtigung nötig.</translation>
    </message>
    <message>
        <location filename="../app/wifi/wifi_context.cpp" line="238"/>
        <location filename="../app/wifi/wifi_context.cpp" line="347"/>
        <source>No Wi-Fi adapter is available, or its radio is off.</source>
        <translation>Kein WLAN-Adapter ist verfügbar, oder sein Funk ist aus.</translation>
    </message>
    <message>
        <location filename="../app/wifi/wifi_context.cpp" line="239"/>
        <source>The Wi-Fi scan timed out.</source>
        <translation>Beim WLAN-Scan ist eine Zeitüberschreitung aufgetreten.</translation>
    </message>
    <message>
        <location filename="../app/wifi/wifi_context.cpp" line="240"/>
        <source>The Wi-Fi scan failed.</source>
        <translation>Der WLAN-Scan ist fehlgeschlagen.</translation>
    </message>
    <message>
        <location filename="../app/wifi/wifi_context.cpp" line="324"/>
        <source>Signal history: %1</source>
        <translation>Signalverlauf: %1</translation>
    </message>
    <message>
        <location filename="../app/wifi/wifi_context.cpp" line="325"/>
        <source>Select an access point to track its signal.</source>
        <translation>Wählen Sie einen Access Point, um sein Signal zu verfolgen.</translation>
    </message>
    <message>
        <location filename="../app/wifi/wifi_context.cpp" line="329"/>
        <source>Scanning Wi-Fi…</source>
        <translation>WLAN wird gescannt…</translation>
    </message>
    <message>
        <location filename="../app/wifi/wifi_context.cpp" line="330"/>
        <source>Reading Wi-Fi adapters…</source>
        <translation>WLAN-Adapter werden gelesen…</translation>
    </message>
    <message>
        <location filename="../app/wifi/wifi_context.cpp" line="331"/>
        <source>Could not read Wi-Fi adapters</source>
        <translation>WLAN-Adapter konnten nicht gelesen werden</translation>
    </message>
    <message>
        <location filename="../app/wifi/wifi_context.cpp" line="334"/>
        <source>Last scan at %1; waiting for the next scan</source>
        <translation>Letzter Scan um %1; warte auf den nächsten Scan</translation>
    </message>
    <message>
        <location filename="../app/wifi/wifi_context.cpp" line="335"/>
        <source>Last scan at %1</source>
        <translation>Letzter Scan um %1</translation>
    </message>
    <message>
        <location filename="../app/wifi/wifi_context.cpp" line="336"/>
        <source>Waiting for Wi-Fi access or the next scan…</source>
        <translation>Warte auf WLAN-Zugriff oder den nächsten Scan…</translation>
    </message>
    <message>
        <location filename="../app/wifi/wifi_context.cpp" line="338"/>
        <source>No Wi-Fi adapter</source>
        <translation>Kein WLAN-Adapter</translation>
    </message>
    <message>
        <location filename="../app/wifi/wifi_context.cpp" line="339"/>
        <source>Ready to scan</source>
        <translation>Bereit zum Scannen</translation>
    </message>
    <message>
        <location filename="../app/wifi/wifi_context.cpp" line="343"/>
        <source>Scanning for nearby access points…</source>
        <translation>Suche nach Access Points in der Nähe…</translation>
    </message>
    <message>
        <location filename="../app/wifi/wifi_context.cpp" line="345"/>
        <source>Wi-Fi adapters could not be listed. Start a scan to try again.</source>
        <translation>Die WLAN-Adapter konnten nicht aufgelistet werden. Starten Sie einen Scan, um es erneut zu versuchen.</translation>
    </message>
    <message>
        <location filename="../app/wifi/wifi_context.cpp" line="346"/>
        <source>Wi-Fi access needs location permission.</source>
        <translation>Für den WLAN-Zugriff ist die Standortberechtigung erforderlich.</translation>
    </message>
    <message>
        <location filename="../app/wifi/wifi_context.cpp" line="348"/>
        <source>The scan could not read nearby access points.</source>
        <translation>Die Liste der Access Points in der Nähe konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <location filename="../app/wifi/wifi_context.cpp" line="352"/>
        <source>Start a scan to see nearby Wi-Fi access points.</source>
        <translation>Starten Sie einen Scan, um WLAN-Access-Points in der Nähe zu sehen.</translation>
    </message>
    <message>
        <location filename="../app/wifi/wifi_context.cpp" line="354"/>
        <source>No networks found</source>
        <translation>Keine WLANs gefunden</translation>
    </message>
    <message>
        <location filename="../app/wifi/wifi_context.cpp" line="355"/>
        <source>No networks match the filters</source>
        <translation>Keine WLANs passen zu den Filtern</translation>
    </message>
    <message>
        <location filename="../app/wifi/wifi_context.cpp" line="360"/>
        <source>%1 of %2 networks shown</source>
        <translation>%1 von %2 WLANs</translation>
    </message>
    <message>
        <location filename="../app/wifi/wifi_context.cpp" line="368"/>
        <source>Location Services</source>
        <translation>Ortungsdienste</translation>
    </message>
    <message>
        <location filename="../app/wifi/wifi_context.cpp" line="369"/>
        <source>Windows Settings &gt; Privacy &amp; security &gt; Location</source>
        <translation>Windows-Einstellungen unter Datenschutz und Sicherheit &gt; Standort</translation>
    </message>
    <message>
        <location filename="../app/wifi/wifi_context.cpp" line="383"/>
        <source>Network|Type|Signal|Band|Channel|Width|Security</source>
        <translation>Netzwerk|Typ|Signal|Band|Kanal|Breite|Sicherheit</translation>
    </message>
</context>
<context>
    <name>corvane::app::WifiModel</name>
    <message>
        <location filename="../app/wifi/wifi_model.cpp" line="25"/>
        <location filename="../app/wifi/wifi_model.cpp" line="58"/>
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
    <message>
        <location filename="../app/wifi/wifi_model.cpp" line="32"/>
        <source>Unavailable</source>
        <translation>Nicht verfügbar</translation>
    </message>
    <message>
        <location filename="../app/wifi/wifi_model.cpp" line="37"/>
        <source>2.4 GHz</source>
        <translation>2,4 GHz</translation>
    </message>
    <message>
        <location filename="../app/wifi/wifi_model.cpp" line="38"/>
        <source>5 GHz</source>
        <translation>5 GHz</translation>
    </message>
    <message>
        <location filename="../app/wifi/wifi_model.cpp" line="39"/>
        <source>6 GHz</source>
        <translation>6 GHz</translation>
    </message>
    <message>
        <location filename="../app/wifi/wifi_model.cpp" line="57"/>
        <source>Open</source>
        <translation>Offen</translation>
    </message>
    <message>
        <location filename="../app/wifi/wifi_model.cpp" line="59"/>
        <source>Protected (unknown)</source>
        <translation>Geschützt (unbekannt)</translation>
    </message>
    <message>
        <location filename="../app/wifi/wifi_model.cpp" line="60"/>
        <source>WPA (unknown)</source>
        <translation>WPA (unbekannt)</translation>
    </message>
    <message>
        <location filename="../app/wifi/wifi_model.cpp" line="61"/>
        <source>RSN (unknown)</source>
        <translation>RSN (unbekannt)</translation>
    </message>
    <message>
        <location filename="../app/wifi/wifi_model.cpp" line="69"/>
        <source>%1 MHz</source>
        <translation>%1 MHz</translation>
    </message>
    <message>
        <location filename="../app/wifi/wifi_model.cpp" line="104"/>
        <source>%1 · %2 · %3 · Noise: %4</source>
        <translation>%1 · %2 · %3 · Rauschen: %4</translation>
    </message>
    <message>
        <location filename="../app/wifi/wifi_model.cpp" line="133"/>
        <source>Hidden or unavailable SSID</source>
        <translation>Versteckte oder nicht verfügbare SSID</translation>
    </message>
    <message>
        <location filename="../app/wifi/wifi_model.cpp" line="144"/>
        <source>SSID bytes: %1</source>
        <translation>SSID-Bytes: %1</translation>
    </message>
    <message>
        <location filename="../app/wifi/wifi_model.cpp" line="150"/>
        <source>Access point</source>
        <translation>Access Point</translation>
    </message>
    <message>
        <location filename="../app/wifi/wifi_model.cpp" line="151"/>
        <source>Wi-Fi Direct</source>
        <translation>Wi-Fi Direct</translation>
    </message>
    <message>
        <location filename="../app/wifi/wifi_model.cpp" line="152"/>
        <source>Ad hoc</source>
        <translation>Ad-hoc</translation>
    </message>
    <message>
        <location filename="../app/wifi/wifi_model.cpp" line="153"/>
        <source>Mesh</source>
        <translation>Mesh</translation>
    </message>
    <message>
        <location filename="../app/wifi/wifi_model.cpp" line="330"/>
        <source>%1 (connected)</source>
        <translation>%1 (verbunden)</translation>
    </message>
</context>
<context>
    <name>corvane::app::WifiPlot</name>
    <message>
        <location filename="../app/wifi/wifi_plot.cpp" line="25"/>
        <source>2.4 GHz</source>
        <translation>2,4 GHz</translation>
    </message>
    <message>
        <location filename="../app/wifi/wifi_plot.cpp" line="27"/>
        <source>5 GHz</source>
        <translation>5 GHz</translation>
    </message>
    <message>
        <location filename="../app/wifi/wifi_plot.cpp" line="29"/>
        <source>6 GHz</source>
        <translation>6 GHz</translation>
    </message>
</context>
</TS>
