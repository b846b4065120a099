<?php
// A service that answers without handing out an ID.
header('Content-Type: text/xml');
echo '<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict><key>Error</key><string>Database down</string></dict></plist>';
