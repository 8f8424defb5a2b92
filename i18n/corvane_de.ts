<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>Main</name>
    <message>
        <source>%1 – corvane</source>
        <translation>%1 – corvane</translation>
    </message>
    <message>
        <source>New tab</source>
        <translation>Neuer Tab</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Bereit</translation>
    </message>
    <message>
        <source>1 more tab at work</source>
        <translation>1 weiterer Tab arbeitet</translation>
    </message>
    <message>
        <source>%1 more tabs at work</source>
        <translation>%1 weitere Tabs arbeiten</translation>
    </message>
</context>
<context>
    <name>PlaceholderPage</name>
    <message>
        <source>%1 is not implemented yet.</source>
        <translation>%1 ist noch nicht umgesetzt.</translation>
    </message>
</context>
<context>
    <name>RttOverviewStrip</name>
    <message>
        <source>Drag the frame to move the plot&apos;s view, and its edges to zoom it; the mouse wheel zooms too. Double-click here to see all probes, on the plot to go back to the latest.</source>
        <translation>Ziehen Sie den Rahmen, um den Ausschnitt des Diagramms zu verschieben, und seine Kanten, um ihn zu zoomen; auch das Mausrad zoomt. Doppelklicken Sie hier, um alle Proben zu sehen, und auf das Diagramm, um zu den neuesten zurückzukehren.</translation>
    </message>
</context>
<context>
    <name>TabScrollButtons</name>
    <message>
        <source>Scroll tabs back</source>
        <translation>Tabs zurückblättern</translation>
    </message>
    <message>
        <source>Scroll tabs forward</source>
        <translation>Tabs vorblättern</translation>
    </message>
</context>
<context>
    <name>ToolTabButton</name>
    <message>
        <source>Move to New Window</source>
        <translation>In neues Fenster verschieben</translation>
    </message>
    <message>
        <source>Close Tab</source>
        <translation>Tab schließen</translation>
    </message>
    <message>
        <source>Close Other Tabs</source>
        <translation>Andere Tabs schließen</translation>
    </message>
    <message>
        <source>Close tab</source>
        <translation>Tab schließen</translation>
    </message>
</context>
<context>
    <name>WindowButtons</name>
    <message>
        <source>Minimize</source>
        <translation>Minimieren</translation>
    </message>
    <message>
        <source>Restore Down</source>
        <translation>Verkleinern</translation>
    </message>
    <message>
        <source>Maximize</source>
        <translation>Maximieren</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>corvane::app::DnsRecordModel</name>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>%1 of the zone %2 (%3)</source>
        <translation>%1 der Zone %2 (%3)</translation>
    </message>
</context>
<context>
    <name>corvane::app::ImageSnapshot</name>
    <message>
        <source>Couldn&apos;t save %1: %2</source>
        <translation>%1 konnte nicht gespeichert werden: %2</translation>
    </message>
    <message>
        <source>the image is empty</source>
        <translation>das Bild ist leer</translation>
    </message>
</context>
<context>
    <name>corvane::app::PingContext</name>
    <message>
        <source>Not a valid host name or IP address.</source>
        <translation>Kein gültiger Hostname und keine gültige IP-Adresse.</translation>
    </message>
    <message>
        <source>The port goes into its own field: enter just the host name or address.</source>
        <translation>Der Port gehört in ein eigenes Feld: Geben Sie nur den Hostnamen oder die Adresse ein.</translation>
    </message>
    <message>
        <source>Ping doesn&apos;t use ports: enter just the host name or address.</source>
        <translation>Ping verwendet keine Ports: Geben Sie nur den Hostnamen oder die Adresse ein.</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>%1 doesn&apos;t resolve: there&apos;s no such host.</source>
        <translation>%1 lässt sich nicht auflösen: Diesen Host gibt es nicht.</translation>
    </message>
    <message>
        <source>%1 has no IPv6 address.</source>
        <translation>%1 hat keine IPv6-Adresse.</translation>
    </message>
    <message>
        <source>%1 has no IPv4 address.</source>
        <translation>%1 hat keine IPv4-Adresse.</translation>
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
        <source>Resolving %1…</source>
        <translation>%1 wird aufgelöst…</translation>
    </message>
    <message>
        <source>Connecting to %1 on TCP port %2</source>
        <translation>Verbindung zu %1 über TCP-Port %2</translation>
    </message>
    <message>
        <source>Pinging %1 with %2 bytes of data</source>
        <translation>Ping an %1 mit %2 Byte Daten</translation>
    </message>
    <message>
        <source>%1: 1 probe</source>
        <translation>%1: 1 Probe</translation>
    </message>
    <message>
        <source>%1: %2 probes</source>
        <translation>%1: %2 Proben</translation>
    </message>
    <message>
        <source>#|Time|Response|TTL|RTT</source>
        <translation>#|Zeit|Antwort|TTL|RTT</translation>
    </message>
</context>
<context>
    <name>corvane::app::PingResultModel</name>
    <message>
        <source>Request timed out</source>
        <translation>Zeitüberschreitung der Anfrage</translation>
    </message>
    <message>
        <source>TTL expired in transit</source>
        <translation>TTL während der Übertragung abgelaufen</translation>
    </message>
    <message>
        <source>Destination unreachable</source>
        <translation>Ziel nicht erreichbar</translation>
    </message>
    <message>
        <source>Packet too big for the path, and Don&apos;t Fragment is set</source>
        <translation>Paket zu groß für den Pfad, und „Nicht fragmentieren“ ist gesetzt</translation>
    </message>
    <message>
        <source>The probe failed</source>
        <translation>Die Probe ist fehlgeschlagen</translation>
    </message>
    <message>
        <source>Connection refused: nothing listens on the port</source>
        <translation>Verbindung abgelehnt: Auf dem Port lauscht nichts</translation>
    </message>
    <message>
        <source>Destination network unreachable</source>
        <translation>Zielnetz nicht erreichbar</translation>
    </message>
    <message>
        <source>Destination host unreachable</source>
        <translation>Zielhost nicht erreichbar</translation>
    </message>
    <message>
        <source>Destination protocol unreachable</source>
        <translation>Zielprotokoll nicht erreichbar</translation>
    </message>
    <message>
        <source>Destination port unreachable</source>
        <translation>Zielport nicht erreichbar</translation>
    </message>
    <message>
        <source>Communication administratively prohibited</source>
        <translation>Kommunikation administrativ untersagt</translation>
    </message>
    <message>
        <source>Min</source>
        <comment>the shortest response time</comment>
        <translation>Min.</translation>
    </message>
    <message>
        <source>Median</source>
        <comment>the median response time</comment>
        <translation>Median</translation>
    </message>
    <message>
        <source>Max</source>
        <comment>the longest response time</comment>
        <translation>Max.</translation>
    </message>
    <message>
        <source>Loss: %1 (%2 of %3)</source>
        <translation>Verlust: %1 (%2 von %3)</translation>
    </message>
</context>
<context>
    <name>corvane::app::RttPlot</name>
    <message>
        <source>Not seen in this scan</source>
        <translation>In diesem Scan nicht gesehen</translation>
    </message>
    <message>
        <source>Scan failed</source>
        <translation>Scan fehlgeschlagen</translation>
    </message>
    <message>
        <source>Signal strength unavailable</source>
        <translation>Signalstärke nicht verfügbar</translation>
    </message>
    <message>
        <source>Attempts: %1</source>
        <translation>Versuche: %1</translation>
    </message>
    <message>
        <source>The plot shows the probes from %1 to %2.</source>
        <translation>Das Diagramm zeigt die Proben von %1 bis %2.</translation>
    </message>
</context>
<context>
    <name>corvane::app::RttStatisticsModel</name>
    <message>
        <source>No probe has been answered yet.</source>
        <translation>Noch keine Probe wurde beantwortet.</translation>
    </message>
    <message>
        <source>Answered probes so far: %1.</source>
        <translation>Bisher beantwortete Proben: %1.</translation>
    </message>
    <message>
        <source>Shows once %1 probes are answered: before that, the slowest answer alone would decide it.</source>
        <translation>Erscheint, sobald %1 Proben beantwortet sind: vorher würde die langsamste Antwort allein darüber entscheiden.</translation>
    </message>
    <message>
        <source>The shortest response time: how long the path takes at least.</source>
        <translation>Die kürzeste Antwortzeit: so lange braucht der Weg mindestens.</translation>
    </message>
    <message>
        <source>The median: half the response times are shorter, half longer.</source>
        <translation>Der Median: Die Hälfte der Antwortzeiten ist kürzer, die Hälfte länger.</translation>
    </message>
    <message>
        <source>The longest response time.</source>
        <translation>Die längste Antwortzeit.</translation>
    </message>
    <message>
        <source>%1% of the response times are shorter.</source>
        <translation>%1 % der Antwortzeiten sind kürzer.</translation>
    </message>
</context>
<context>
    <name>corvane::app::ToolContext</name>
    <message>
        <source>Couldn&apos;t save %1: %2</source>
        <translation>%1 konnte nicht gespeichert werden: %2</translation>
    </message>
    <message>
        <source>The location is not a local file.</source>
        <translation>Der Ort ist keine lokale Datei.</translation>
    </message>
    <message>
        <source>Ping</source>
        <translation>Ping</translation>
    </message>
    <message>
        <source>Traceroute</source>
        <translation>Traceroute</translation>
    </message>
    <message>
        <source>Connections</source>
        <translation>Verbindungen</translation>
    </message>
    <message>
        <source>Interfaces</source>
        <translation>Schnittstellen</translation>
    </message>
    <message>
        <source>DNS Lookup</source>
        <translation>DNS-Abfrage</translation>
    </message>
    <message>
        <source>Port Scan</source>
        <translation>Portscan</translation>
    </message>
    <message>
        <source>Net Discovery</source>
        <translation>Netzerkundung</translation>
    </message>
    <message>
        <source>Whois</source>
        <translation>Whois</translation>
    </message>
    <message>
        <source>Path MTU</source>
        <translation>Pfad-MTU</translation>
    </message>
    <message>
        <source>Quick Diagnostics</source>
        <translation>Schnelldiagnose</translation>
    </message>
    <message>
        <source>Wi-Fi Scan</source>
        <translation>WLAN-Scan</translation>
    </message>
    <message>
        <source>New Tab</source>
        <translation>Neuer Tab</translation>
    </message>
</context>
<context>
    <name>corvane::app::TraceHopModel</name>
    <message>
        <source>no reply</source>
        <translation>keine Antwort</translation>
    </message>
    <message>
        <source>Unanswered packets: %1 of %2 (including retries)</source>
        <translation>Unbeantwortete Pakete: %1 von %2 (Wiederholungen eingeschlossen)</translation>
    </message>
    <message>
        <source>Routers often filter or limit ICMP replies.
Other traffic may still reach its destination without loss.</source>
        <translation>Router filtern oder begrenzen ICMP-Antworten oft.
Anderer Verkehr kann sein Ziel trotzdem ohne Verlust erreichen.</translation>
    </message>
    <message>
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
        <source>(beyond the path)</source>
        <translation>(jenseits des Pfads)</translation>
    </message>
    <message>
        <source>%1 (beyond the path)</source>
        <translation>%1 (jenseits des Pfads)</translation>
    </message>
</context>
</TS>
