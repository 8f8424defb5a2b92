<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>PingContext</name>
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
    <name>PingResultModel</name>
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
</TS>
